/*
 * Hands each task to Qt's event loop, never running it inside post().
 */
#include "shell/qt/QtPostQueue.h"

#include <QMetaObject>

namespace rigwell {

void QtPostQueue::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}

}  // namespace rigwell

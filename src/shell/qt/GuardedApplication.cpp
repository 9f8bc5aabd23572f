#include "shell/qt/GuardedApplication.h"

#include "base/GuardedMain.h"

#include <ostream>
#include <utility>

namespace rigwell {

GuardedApplication::GuardedApplication(int& argc, char** argv, std::string program, std::ostream& errors)
    : QApplication(argc, argv), program_(std::move(program)), errors_(errors)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        errors_ << describeCurrentException(program_) << '\n';
        // The state behind the failed handler is unknown: end rather than go on with it.
        if (!failed_) {
            failed_ = true;
            QCoreApplication::exit(1);
        }
        return false;
    }
}

}  // namespace rigwell

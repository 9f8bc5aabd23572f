/*
 * Shows a warning box even before a QApplication exists, by making one that ends with the call.
 */
#include "shell/qt/CommandLineWarningBoxes.h"

#include "shell/qt/ProgramIcon.h"

#include <QApplication>
#include <memory>

namespace rigwell {

MessageAnswer CommandLineWarningBoxes::message(const MessageRequest& request)
{
    std::unique_ptr<QApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // QApplication keeps references to argc and argv, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "rigwell";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        QApplication::setWindowIcon(programIcon());
    }
    return boxes_.message(request);
}

}  // namespace rigwell

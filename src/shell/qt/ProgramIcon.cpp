/*
 * Takes the icon from its file when one is found, else from the theme.
 */
#include "shell/qt/ProgramIcon.h"

#include "platform/InstallLayout.h"

namespace rigwell {

QIcon programIcon()
{
    const std::string file = InstallLayout::iconFile();
    return file.empty() ? QIcon::fromTheme(QStringLiteral("rigwell")) : QIcon(QString::fromStdString(file));
}

}  // namespace rigwell

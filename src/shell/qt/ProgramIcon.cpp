#include "shell/qt/ProgramIcon.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace rigwell {

QIcon programIcon()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {exeDir + QStringLiteral("/rigwell.svg"),
                                     exeDir + QStringLiteral("/../share/icons/hicolor/scalable/apps/rigwell.svg")}) {
        if (QFileInfo::exists(candidate))
            return QIcon(candidate);
    }
    return QIcon::fromTheme(QStringLiteral("rigwell"));
}

}  // namespace rigwell

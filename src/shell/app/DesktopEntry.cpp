#include "shell/app/DesktopEntry.h"

#include "controls/qt/PicturePainter.h"
#include "platform/QtSettingsStore.h"
#include "shell/qt/CommandLineWarningBoxes.h"
#include "shell/qt/DesktopProgram.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <memory>

#define RIGWELL_DESKTOP_EXPORT __attribute__((visibility("default")))

extern "C" RIGWELL_DESKTOP_EXPORT int rigwell_desktop_run(int* argc, char** argv,
                                                          const rigwell::CommandLineOptions* options)
{
    rigwell::QtSettingsStore settings;
    return rigwell::runDesktopProgram(*argc, argv, *options, settings);
}

extern "C" RIGWELL_DESKTOP_EXPORT rigwell::Dialogs* rigwell_desktop_warning_boxes()
{
    return new rigwell::CommandLineWarningBoxes();
}

extern "C" RIGWELL_DESKTOP_EXPORT bool rigwell_desktop_picture_png(const rigwell::Picture* picture, const char* path,
                                                                   int width, int height)
{
    // Text needs a GUI application; an off-screen one needs no display.
    std::unique_ptr<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 3;
        static char name[] = "rigwell-cli", option[] = "-platform", platform[] = "offscreen";
        static char* argv[] = {name, option, platform, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    const QImage image = rigwell::pictureImage(*picture, QSize(width, height));
    // Written beside the target and renamed over it, so that a failed write leaves the old file.
    QSaveFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

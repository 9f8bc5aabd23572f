/*
 * Exports the desktop library's three entry points under unmangled C names, which must stay equal
 * to the strings in the header because the program looks them up by name at run time.
 */
#include "shell/app/DesktopEntry.h"

#include "controls/qt/PicturePainter.h"
#include "platform/QtSettingsStore.h"
#include "shell/qt/CommandLineWarningBoxes.h"
#include "shell/qt/DesktopProgram.h"


#define RIGWELL_DESKTOP_EXPORT __attribute__((visibility("default")))

extern "C" RIGWELL_DESKTOP_EXPORT int rigwell_desktop_run(int* argc, char** argv,
                                                          const rigwell::CommandLineOptions* options)
{
    rigwell::QtSettingsStore settings;
    return rigwell::runDesktopProgram(*argc, argv, *options, settings);
}

// The caller owns the returned object; main() takes it into a unique_ptr.
extern "C" RIGWELL_DESKTOP_EXPORT rigwell::Dialogs* rigwell_desktop_warning_boxes()
{
    return new rigwell::CommandLineWarningBoxes();
}

extern "C" RIGWELL_DESKTOP_EXPORT bool rigwell_desktop_picture_png(const rigwell::Picture* picture, const char* path,
                                                                   int width, int height)
{
    return rigwell::savePictureImage(*picture, path, QSize(width, height));
}

#pragma once

// The entry points of the desktop library (librigwell-desktop.so), which holds everything that
// needs Qt Widgets. The program opens it only on the roads that show a window or a message box, so
// the report and the command line never load Qt's display libraries.
namespace rigwell {
class Dialogs;
struct Picture;
struct CommandLineOptions;
}  // namespace rigwell

extern "C" {
// Runs the desktop program (QApplication, main window) with the user's settings; the exit status.
using RigwellRunDesktop = int (*)(int* argc, char** argv, const rigwell::CommandLineOptions* options);
// The command-line warnings as message boxes, for a program started on a display.
using RigwellMakeWarningBoxes = rigwell::Dialogs* (*)();
// A picture drawn by the desktop's painter into a PNG file of the size in pixels (off screen, for the
// command line); whether the file was written.
using RigwellWritePicturePng = bool (*)(const rigwell::Picture* picture, const char* path, int width, int height);
}

#define RIGWELL_DESKTOP_RUN_ENTRY "rigwell_desktop_run"
#define RIGWELL_DESKTOP_WARNING_BOXES_ENTRY "rigwell_desktop_warning_boxes"
#define RIGWELL_DESKTOP_PICTURE_PNG_ENTRY "rigwell_desktop_picture_png"

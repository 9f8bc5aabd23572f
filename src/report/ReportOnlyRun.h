#pragma once

#include "base/LocalDateTime.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace rigwell {

class AntennaLibrary;
class CoordinateSystemReporter;
class Dialogs;
class FileSystem;
class TextViewer;
struct OpenFlowOptions;

// The command-line options the report follows.
struct ReportRunOptions {
    bool noNotepad = false;     // /nonotepad: the viewer is not started
    bool internalOnly = false;  // the capability rules for internal use apply
};

// What the headless report roads need from outside.
struct ReportOnlyEnvironment {
    Dialogs& dialogs;
    FileSystem& fileSystem;
    TextViewer& viewer;
    std::ostream& err;
    std::string programFolder;
    CoordinateSystemReporter* coordinateSystems = nullptr;
    AntennaLibrary* antennas = nullptr;
    LocalClock clock = systemLocalTime;
};

// /reportonly: opens the /cfg= file through the open flow, writes its report beside it, starts the
// viewer unless /nonotepad, and ends. 0 when the report was written; 1 when the file could not be
// opened (after the open flow's message) or no report file could be written.
int runReportOnly(const OpenFlowOptions& openOptions, const ReportRunOptions& options,
                  const ReportOnlyEnvironment& environment);

// The report lines of a file, for standard output (a report file holds each followed by "\r\n").
// False when the open flow refused the file (its message went through the dialogs).
bool reportLines(const std::string& path, const ReportOnlyEnvironment& environment, std::vector<std::string>& lines);

}  // namespace rigwell

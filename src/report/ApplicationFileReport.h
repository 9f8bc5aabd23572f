#pragma once

#include "base/LocalDateTime.h"
#include "receivers/ReceiverCapabilities.h"
#include "report/ReportLines.h"

#include <optional>
#include <string>

namespace rigwell {

class FileSystem;

class AntennaLibrary;
class ApplicationFile;
class CoordinateSystemReporter;
class Dialogs;
struct FileLocation;
class TextViewer;

// The parts of the program a report reaches besides the record set.
struct ReportServices {
    Dialogs& dialogs;
    TextViewer& viewer;
    CoordinateSystemReporter* coordinateSystems = nullptr;  // none until the components exist
    AntennaLibrary* antennas = nullptr;                     // none until the library exists
    FileSystem* files = nullptr;  // writes the report file in one step; none: standard file streams
};

struct ReportSettings {
    bool reportOnly = false;  // /reportonly: no retention question
    bool noViewer = false;    // /nonotepad: under /reportonly the viewer is not started
    std::string programFolder;               // where the Save dialog proposes the report
    LocalClock clock = systemLocalTime;      // "Report created:"
    InternalOnlyQuery internalOnly;          // for the capability rules of the port check
};

// What a run of the report did.
struct ReportOutcome {
    std::optional<std::string> path;  // the report file written; none when no file was written
    bool viewerStarted = false;
    bool deleted = false;             // the user chose not to retain the file
};

// The plain-text report of the application file in the record set: one section per present record,
// written beside the application file and opened in the text viewer. It only reads the record set.
class ApplicationFileReport {
public:
    ApplicationFileReport(const ApplicationFile& file, FileLocation& location, ReportServices services,
                          ReportSettings settings);

    // Composes the report, writes its file, starts the viewer and asks whether to keep the file.
    ReportOutcome run();

    // Composes the report lines only (done once; later calls answer the same lines).
    const ReportLines& compose();

    void addLine(const std::string& text) { lines_.addLine(text); }
    void addEmptyLine() { lines_.addEmptyLine(); }

private:
    void writeHeader();
    void writeSections();

    const ApplicationFile& file_;
    FileLocation& location_;
    ReportServices services_;
    ReportSettings settings_;
    ReportLines lines_;
    bool composed_ = false;
};

}  // namespace rigwell

#pragma once

#include "appfile/FileFlows.h"
#include "editor/EditorOptions.h"
#include "report/ReportOnlyRun.h"

#include <string>
#include <vector>

namespace rigwell {

// The options of one run, made by CommandLineParser before any window exists and never changed
// after. The layers below the shell get only the part they follow (openFlow(), editor(), report()).
struct CommandLineOptions {
    // False when an argument or a check after parsing failed; the program then ends at once.
    bool ok = true;

    std::string inputFile;         // a bare argument or a path, made absolute, ".cfg" appended
    std::string pages;             // /pages=: record type letters ('a' + type); empty means all
    std::string dcFile;            // /dc=, ".dc" appended
    std::string cfgFile;           // /cfg=, ".cfg" appended
    std::string cfg2File;          // /cfg2=
    std::string cfg3File;          // /cfg3=
    std::string blob1File;         // /blob1=, ".blb" appended
    std::string blob2File;         // /blob2=
    std::string reportName;        // /reportname=, ".txt" appended; kept but not read
    std::string geoidSubgridFile;  // /GeoidSubgrid=, ".sgd" appended

    bool blob2Given = false;         // /blob2= was given, even with no value
    bool editOnly = false;           // /editonly
    bool applyOnly = false;          // /applyonly
    bool reportOnly = false;         // /reportonly
    bool newCsib = false;            // /1050CSIB
    bool geoidSubgridGiven = false;  // /GeoidSubgrid= with a value
    bool noNotepad = false;          // /nonotepad
    bool getConfig = false;          // /getconfig
    bool dcIn = false;               // /DCIn_BlobAndConfigOut
    bool cfgIn = false;              // /CFGIn_BlobOut
    bool blobsIn = false;            // /BlobsAndCFGsIn_CFGOut
    bool internalOnly = false;       // /internalonly

    // --port=PATH (repeatable): serial devices offered besides those found under /dev.
    std::vector<std::string> ports;

    // One of the four batch conversions runs instead of the window.
    bool anyBatchMode() const { return getConfig || dcIn || cfgIn || blobsIn; }

    OpenFlowOptions openFlow() const { return {inputFile, cfgFile, reportOnly || cfgIn, applyOnly}; }
    EditorOptions editor() const { return {pages, editOnly, applyOnly, internalOnly}; }
    ReportRunOptions report() const { return {noNotepad, internalOnly}; }
};

}  // namespace rigwell

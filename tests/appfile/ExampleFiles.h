#pragma once

#include "appfile/ApplicationFile.h"

#include <functional>
#include <string>
#include <vector>

namespace rigwell::test {

// The record sets behind the files in examples/: the writer turns each into its .cfg file.
struct ExampleFile {
    std::string fileName;  // in examples/
    std::function<void(ApplicationFile&)> fill;
};

const std::vector<ExampleFile>& exampleFiles();

// Every record type the program writes (Channel Control aside, which the reader discards), for
// device type 0 "Any Receiver".
void fillEveryRecordType(ApplicationFile& file);

// The fixed time of the example files.
LocalDateTime exampleTime();

}  // namespace rigwell::test

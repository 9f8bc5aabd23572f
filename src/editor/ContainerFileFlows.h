#pragma once

#include "editor/WindowFileFlows.h"

namespace rigwell {

class FileFlows;

// The window's file flows, run by the application file container's FileFlows. The window keeps its
// folder and file name; they are handed to the flows before each flow and taken back after it.
class ContainerFileFlows : public WindowFileFlows {
public:
    explicit ContainerFileFlows(FileFlows& flows) : flows_(flows) {}

    bool open(FileLocation& location) override;
    bool checkVersion() override;
    bool save(FileLocation& location, bool forceDialog) override;
    bool promptToSave(FileLocation& location) override;

private:
    void takeBack(FileLocation& location) const;

    FileFlows& flows_;
};

}  // namespace rigwell

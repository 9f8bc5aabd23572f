#pragma once

#include "editor/WindowFileFlows.h"

namespace rigwell {

class FileFlows;

// The window's file flows, run by the application file container's FileFlows, which the main window
// keeps for every window in turn. The window owns its folder, file name and whether it has a file
// name; all three are handed to the flows before each flow and taken back after it, so nothing of
// an earlier window's file reaches the next one.
class ContainerFileFlows : public WindowFileFlows {
public:
    explicit ContainerFileFlows(FileFlows& flows) : flows_(flows) {}

    bool open(FileLocation& location) override;
    bool checkVersion() override;
    bool save(FileLocation& location, bool forceDialog) override;
    bool promptToSave(FileLocation& location) override;

private:
    void handOver(const FileLocation& location) const;
    void takeBack(FileLocation& location) const;

    FileFlows& flows_;
};

}  // namespace rigwell

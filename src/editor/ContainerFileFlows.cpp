/*
 * Runs each location-based flow on a file-flows object shared between windows: the caller's
 * location goes in first, the flow runs, and the result comes back. Open and save copy back only
 * on success, so a failed flow leaves the caller's location as it was.
 */
#include "editor/ContainerFileFlows.h"

#include "appfile/FileFlows.h"

namespace rigwell {

void ContainerFileFlows::handOver(const FileLocation& location) const
{
    flows_.setLocation(location.directory, location.fileName, location.hasFileName);
}

void ContainerFileFlows::takeBack(FileLocation& location) const
{
    location.directory = flows_.directory();
    location.fileName = flows_.fileName();
    location.hasFileName = flows_.hasFileName();
}

bool ContainerFileFlows::open(FileLocation& location)
{
    handOver(location);
    const bool opened = flows_.open();
    if (opened)
        takeBack(location);
    return opened;
}

bool ContainerFileFlows::checkVersion()
{
    return flows_.checkVersion();
}

bool ContainerFileFlows::save(FileLocation& location, bool forceDialog)
{
    handOver(location);
    if (!flows_.save(forceDialog))
        return false;
    takeBack(location);
    return true;
}

bool ContainerFileFlows::promptToSave(FileLocation& location)
{
    handOver(location);
    const bool mayClose = flows_.promptSaveChanges() == FileFlows::PromptAnswer::GoOn;
    // Copied back whatever the answer, so a location changed while prompting is kept even if the
    // window stays open.
    takeBack(location);
    return mayClose;
}

}  // namespace rigwell

#include "editor/ContainerFileFlows.h"

#include "appfile/FileFlows.h"

namespace rigwell {

void ContainerFileFlows::takeBack(FileLocation& location) const
{
    location.directory = flows_.directory();
    location.fileName = flows_.fileName();
}

bool ContainerFileFlows::open(FileLocation& location)
{
    flows_.setDirectory(location.directory);
    bool opened = flows_.open();
    // A file read from disk has its name: Save writes it back there without a dialog.
    if (opened)
        flows_.setPath(flows_.path());
    takeBack(location);
    return opened;
}

bool ContainerFileFlows::checkVersion()
{
    return flows_.checkVersion();
}

bool ContainerFileFlows::save(FileLocation& location, bool forceDialog)
{
    flows_.setDirectory(location.directory);
    // Without a dialog the flows write where the window says (a file from disk, or a batch path).
    if (!forceDialog && !location.fileName.empty() && location.path() != flows_.path())
        flows_.setPath(location.path());
    if (!flows_.save(forceDialog))
        return false;
    takeBack(location);
    return true;
}

bool ContainerFileFlows::promptToSave(FileLocation& location)
{
    flows_.setDirectory(location.directory);
    bool mayClose = flows_.promptSaveChanges() == FileFlows::PromptAnswer::GoOn;
    if (flows_.hasFileName())
        takeBack(location);
    return mayClose;
}

}  // namespace rigwell

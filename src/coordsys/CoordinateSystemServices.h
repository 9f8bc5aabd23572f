#pragma once

#include <memory>

namespace rigwell {

class CoordinateSettings;
class FileSystem;
class HelpViewer;
class ProgressNotice;
namespace cs {
class IComponentFactory;
class ICsSelectionView;
}  // namespace cs

// What the coordinate system pages and the batch flows work with beyond their window: the
// components, the program's one set of coordinate settings, the files, and how the selection wizard
// is shown. The references must outlive the pages.
struct CoordinateSystemServices {
    cs::IComponentFactory& factory;
    CoordinateSettings& settings;
    FileSystem& files;
    HelpViewer* help = nullptr;
    // Shows the selection wizard; none: the wizard cannot be shown and Select reports that.
    std::shared_ptr<cs::ICsSelectionView> selectionView{};
    // /DCIn_BlobAndConfigOut, /getconfig: a DC file is imported without a user to read its messages.
    bool dcInBatch = false;
    bool getConfigBatch = false;
    // Tells the user while the database is prepared on first use; none: nothing is shown.
    ProgressNotice* preparing = nullptr;
};

}  // namespace rigwell

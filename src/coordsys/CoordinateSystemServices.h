#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rigwell {

class CoordinateSettings;
class FileSystem;
class HelpViewer;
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
    // Runs work that may take long the first time (preparing the database), telling the user with
    // the text while it runs; none: the work runs as it is.
    std::function<void(const std::string& text, const std::function<void()>& work)> whilePreparing{};
};

}  // namespace rigwell

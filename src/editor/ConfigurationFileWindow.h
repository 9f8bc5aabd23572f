#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/FileFlows.h"
#include "controls/Button.h"
#include "controls/ControlPanel.h"
#include "controls/GroupFrame.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "editor/OpenMode.h"
#include "editor/PageCounters.h"
#include "editor/PageHost.h"
#include "receivers/ReceiverCapabilities.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rigwell {

class Dialogs;
class HelpViewer;
class ModalDialogs;
class PageRegistry;
struct PageKind;
class PostQueue;
class RecordPage;
class SettingsStore;
class WindowTransmitter;
struct EditorOptions;

// What the configuration file window works with. The references must outlive the window.
struct ConfigurationWindowServices {
    ApplicationFile& file;
    const EditorOptions& options;
    Dialogs& dialogs;
    SettingsStore& settings;
    PostQueue& posts;
    FileFlows& flows;  // open, version check, save and prompt, on the window's location
    const PageRegistry* pages = nullptr;       // the page-kind table; nullptr: no pages
    HelpViewer* help = nullptr;                // none: the Help button does nothing
    WindowTransmitter* transmitter = nullptr;  // none: Transmit only stores the page
    ModalDialogs* modalDialogs = nullptr;      // none: page dialogs end cancelled
    std::string executablePath{};              // the running program (/proc/self/exe)
    std::string homeFolder{};                  // used when the default folder does not exist
    std::function<bool(const std::string& folder)> folderExists{};  // empty: every folder exists
    // Sets the coordinate settings of the file from its capabilities when the window opens it.
    std::function<void(const ReceiverCapabilities&)> initialiseCoordinateSettings{};
    // The window-closed notification, posted to the main window, with its flag.
    std::function<void(bool flag)> windowClosed{};
    // Where the pages take the current UTC time from.
    LocalClock utcClock = systemUtcTime;
};

// The editor of one application file, display-free: the Contents and Available lists, one record
// page shown at a time, Add, Remove, Save, Transmit, Close and Help, the caption and the file name.
// The Qt window only binds to panel() and to the current page's panel.
class ConfigurationFileWindow : public PageHost {
public:
    static constexpr int kMaxHiddenPages = 40;
    static constexpr int kWidth = 317;
    static constexpr int kHeight = 207;

    // Construction opens the file by mode; ask isOpened() before show(). For New, capabilities
    // names the device type (none: "Any Receiver"); the other modes take them from the file.
    ConfigurationFileWindow(ConfigurationWindowServices services, OpenMode mode,
                            std::unique_ptr<ReceiverCapabilities> capabilities = nullptr);
    ~ConfigurationFileWindow() override;
    ConfigurationFileWindow(const ConfigurationFileWindow&) = delete;
    ConfigurationFileWindow& operator=(const ConfigurationFileWindow&) = delete;

    bool isOpened() const { return opened_; }

    // Shows the window once: builds the pages, selects and shows the first page, sets the caption.
    void show();
    bool isShown() const { return shown_; }
    bool isClosed() const { return closed_; }

    // User actions (the buttons and lists run them too).
    void add();
    void remove();
    bool save(bool forceDialog = false);
    // The batch modes: saves to this path without a dialog.
    bool saveToPath(const std::string& path);
    void transmit();
    // Answers whether the window closed. flag travels with the window-closed notification.
    bool close(bool flag = false);
    void help();

    // The relabel notification, as it arrives (posted by a page).
    void relabel(RecordType type);

    // Stores the current page (the main window does this before a report); a page that could not
    // be written is told to the user, and the answer is false.
    bool storeCurrentPage();

    // --- What a view renders --------------------------------------------------------------------
    ControlPanel& panel() { return panel_; }
    const std::string& caption() const { return caption_; }
    std::function<void()> onCaptionChanged;

    ListBox& contentsList() { return *contents_; }
    ListBox& availableList() { return *available_; }
    Button& addButton() { return *add_; }
    Button& removeButton() { return *remove_; }
    Button& transmitButton() { return *transmit_; }
    Button& closeButton() { return *close_; }
    Button& helpButton() { return *help_; }
    Label& pageTitleLabel() { return *pageTitle_; }
    Label& positionLabel() { return *position_; }

    RecordPage* currentPage() const { return current_; }
    RecordPage* pageOf(const ListBox& list, int position) const;
    // The pages of a list in list order.
    std::vector<RecordPage*> pagesOf(const ListBox& list) const;
    std::vector<RecordPage*> hiddenPages() const;
    // The context number the Help button last used (0 before).
    std::uint32_t helpContext() const { return helpContext_; }

    const FileLocation& location() const { return location_; }
    bool isTransmitting() const { return transmitting_; }

    // The file name rule: name up to its last "." (a "." added if it has none) plus the extension of
    // currentName, or "cfg" when currentName has none.
    static std::string fileNameRule(const std::string& name, const std::string& currentName);
    // The caption for a full path of a file from disk.
    static std::string captionFor(const std::string& path);
    // The user settings (the window's views keep their size there).
    SettingsStore& settings() { return services_.settings; }

    // --- PageHost -------------------------------------------------------------------------------
    ApplicationFile& applicationFile() override { return services_.file; }
    const ReceiverCapabilities& capabilities() const override { return *capabilities_; }
    const EditorOptions& options() const override { return services_.options; }
    Dialogs& dialogs() override { return services_.dialogs; }
    OpenMode openMode() const override { return mode_; }
    PageCounters& pageCounters() override { return counters_; }
    LocalDateTime utcNow() const override { return services_.utcClock ? services_.utcClock() : systemUtcTime(); }
    void postRelabel(RecordType type) override;
    void takeStoredName(const std::string& name) override;
    void runModal(PageDialog& dialog) override;

private:
    enum class ChosenIn { Nobody, Contents, Available };

    void layOut();
    std::string startDirectory() const;
    void openNewFile();
    void takeCapabilitiesFromFile();

    void buildPages();
    bool pageWanted(const PageKind& kind) const;
    void buildPagesOf(const PageKind& kind);
    std::unique_ptr<RecordPage> makePage(RecordType type);

    void showPage(ChosenIn chosenIn);
    // Adds the Available page of the type to the file, as Add does (the follow-up after leaving a page).
    void joinFile(RecordType type);
    void renumber(RecordType type);
    void setCaption();
    void post(std::function<void(ConfigurationFileWindow&)> task);
    void destroyPages();

    RecordPage* findPage(std::int64_t serial) const;
    std::unique_ptr<RecordPage> takePage(RecordPage* page);
    void listPage(ListBox& list, RecordPage& page);

    ConfigurationWindowServices services_;
    const PageRegistry& registry_;
    OpenMode mode_;
    std::unique_ptr<ReceiverCapabilities> capabilities_;
    FileLocation location_;
    bool opened_ = false;
    bool shown_ = false;
    bool closed_ = false;
    bool transmitting_ = false;
    bool promptOpen_ = false;
    std::string caption_ = "Configuration File";
    std::uint32_t helpContext_ = 0;
    ControlRect pageArea_;

    ControlPanel panel_;
    ListBox* contents_ = nullptr;
    ListBox* available_ = nullptr;
    Button* add_ = nullptr;
    Button* remove_ = nullptr;
    Button* transmit_ = nullptr;
    Button* save_ = nullptr;
    Button* close_ = nullptr;
    Button* help_ = nullptr;
    Label* pageTitle_ = nullptr;
    Label* position_ = nullptr;
    GroupFrame* pageFrame_ = nullptr;

    // Declared before the pages: a multi-instance page counts itself out when it is destroyed.
    PageCounters counters_;
    std::vector<std::unique_ptr<RecordPage>> pages_;   // listed pages (Contents and Available)
    std::vector<std::unique_ptr<RecordPage>> hidden_;  // present but never listed
    RecordPage* current_ = nullptr;

    // Posted tasks hold this weakly, so a task that arrives after the window is gone does nothing.
    std::shared_ptr<ConfigurationFileWindow*> self_;
};

}  // namespace rigwell

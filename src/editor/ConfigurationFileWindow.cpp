/*
 * Runs the window that edits one application file as a set of record pages. Opening settles the
 * file and the receiver capabilities, and show() then builds the pages and sorts them into
 * Contents (in the file), Available (not in it) or a hidden set. Both lists hold page serials,
 * which lead back to the pages owned by pages_. current_ is the page on view; leaving it, saving,
 * transmitting and closing store its values into the file first. Work put off to the post queue
 * reaches the window through self_, so it lapses once the window is gone.
 */
#include "editor/ConfigurationFileWindow.h"

#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "base/HelpViewer.h"
#include "base/PostQueue.h"
#include "base/SettingsStore.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "controls/ModalDialogs.h"
#include "controls/PageDialog.h"
#include "editor/EditorOptions.h"
#include "editor/PageKind.h"
#include "editor/PageRegistry.h"
#include "editor/RecordPage.h"
#include "editor/WindowTransmitter.h"
#include "receivers/DeviceTypes.h"
#include "base/SettingsEntries.h"

#include <algorithm>

namespace rigwell {

namespace {

// A file without a readable File Control record gives the catalog defaults, so callers can change
// one byte and write back a complete image.
FileControlImage readFileControlOrDefaults(const ApplicationFile& file)
{
    FileControlImage image{};
    if (!file.readFileControl(image))
        image = RecordCatalog::fileControlDefaults();
    return image;
}

// Stands in when the services bring no registry. It is static so that the reference handed out
// stays valid, and having no rows it makes show() build no pages.
const PageRegistry& noPages()
{
    static const PageRegistry none;
    return none;
}

}  // namespace

// Opens the file in the given mode. Capabilities passed in win; otherwise they come from the file,
// or from the general receiver if opening failed, so capabilities_ is set whichever way this ends.
// The coordinate settings come last because they need those capabilities.
ConfigurationFileWindow::ConfigurationFileWindow(ConfigurationWindowServices services, OpenMode mode,
                                                 std::unique_ptr<ReceiverCapabilities> capabilities)
    : services_(std::move(services)),
      registry_(services_.pages != nullptr ? *services_.pages : noPages()),
      mode_(mode),
      capabilities_(std::move(capabilities)),
      panel_(&services_.dialogs, ControlRect{0, 0, kWidth, kHeight}),
      self_(std::make_shared<ConfigurationFileWindow*>(this))
{
    layOut();
    location_.directory = startDirectory();
    ApplicationFile& file = services_.file;
    // Cleared before the mode's own work, so changes made while opening can still count as
    // modifications.
    file.setModified(false);

    switch (mode_) {
    case OpenMode::New:
        openNewFile();
        break;
    case OpenMode::FromReceiver:
        opened_ = services_.flows.checkVersion();
        if (opened_) {
            // A proposed name only: the file is on no disk yet, so saving it asks where.
            std::string name = lowerCase(file.storedName().substr(0, 8));
            location_.fileName = fileNameRule(name, location_.fileName);
        }
        break;
    case OpenMode::FromFile:
        opened_ = services_.flows.open(location_);
        break;
    }

    // Not reached with empty capabilities in New mode, as openNewFile has made them by then.
    if (opened_ && !capabilities_)
        takeCapabilitiesFromFile();
    if (!capabilities_)
        capabilities_ = makeCapabilities(kAnyReceiver, [this] { return services_.options.internalOnly; });
    if (opened_ && services_.initialiseCoordinateSettings)
        services_.initialiseCoordinateSettings(*capabilities_);
}

// Covers a window destroyed without close(): if it was shown, its owner still gets the closed
// notice, with false. The callback is copied into the queued task because the task runs when this
// object no longer exists.
ConfigurationFileWindow::~ConfigurationFileWindow()
{
    *self_ = nullptr;
    if (!closed_ && shown_ && services_.windowClosed) {
        auto notify = services_.windowClosed;
        services_.posts.post([notify] { notify(false); });
    }
    // current_ only points into pages_, so it is dropped before the pages are destroyed.
    current_ = nullptr;
    pages_.clear();
    hidden_.clear();
    // The folder is remembered only if a file was really opened; a failed opening leaves the
    // setting as it was.
    if (opened_)
        setting::kAppFilesFolder.setValue(services_.settings, location_.directory);
}

// Creates the controls and wires them up. The members are plain pointers to controls that panel_
// holds, so this has to run before anything touches a list or button.
void ConfigurationFileWindow::layOut()
{
    auto& contentsLabel = panel_.add<Label>("contentsLabel", "&Contents:", ControlRect{7, 7, 60, 8});
    contents_ = &panel_.add<ListBox>("contents", ControlRect{7, 17, 95, 72});
    contents_->setLabelledBy(&contentsLabel);
    add_ = &panel_.add<Button>("add", "&Add", ControlRect{7, 92, 45, 14});
    remove_ = &panel_.add<Button>("remove", "&Remove", ControlRect{57, 92, 45, 14});
    auto& availableLabel = panel_.add<Label>("availableLabel", "A&vailable:", ControlRect{7, 112, 60, 8});
    available_ = &panel_.add<ListBox>("available", ControlRect{7, 122, 95, 58});
    available_->setLabelledBy(&availableLabel);
    pageTitle_ = &panel_.add<Label>("pageTitle", "Page", ControlRect{110, 7, 130, 8});
    position_ = &panel_.add<Label>("position", "(not in file)", ControlRect{240, 7, 70, 8}, TextAlignment::Right);
    pageFrame_ = &panel_.add<GroupFrame>("pageFrame", "", ControlRect{110, 17, 200, 157});
    transmit_ = &panel_.add<Button>("transmit", "&Transmit", ControlRect{110, 186, 50, 14});
    save_ = &panel_.add<Button>("save", "&Save", ControlRect{165, 186, 50, 14});
    close_ = &panel_.add<Button>("close", "Close", ControlRect{220, 186, 45, 14}, true);
    help_ = &panel_.add<Button>("help", "&Help", ControlRect{267, 186, 43, 14});

    // A double click does the same as the button beside the list. It can arrive while that button
    // is disabled, which is why add() and remove() test the button's state themselves.
    contents_->onSelectionChanged = [this] { showPage(ChosenIn::Contents); };
    contents_->onDoubleClicked = [this] { remove(); };
    available_->onSelectionChanged = [this] { showPage(ChosenIn::Available); };
    available_->onDoubleClicked = [this] { add(); };
    add_->onClicked = [this] { add(); };
    remove_->onClicked = [this] { remove(); };
    transmit_->onClicked = [this] { transmit(); };
    save_->onClicked = [this] { save(); };
    close_->onClicked = [this] { close(); };
    help_->onClicked = [this] { help(); };
    // Both stay off until showPage has a page to act on; it then enables at most one of them.
    add_->setEnabled(false);
    remove_->setEnabled(false);
}

// The remembered folder comes first, then "appfiles" near the executable, then the home folder.
// For "/opt/rigwell/bin/editor" the second is "/opt/rigwell/appfiles/". A path with fewer than two
// slashes has no such parent folder and gives an empty result.
std::string ConfigurationFileWindow::startDirectory() const
{
    std::string folder = setting::kAppFilesFolder.value(services_.settings);
    if (!folder.empty())
        return folder;
    const std::string& exe = services_.executablePath;
    if (std::count(exe.begin(), exe.end(), '/') < 2)
        return {};
    // The folder "appfiles" beside the folder that holds the executable.
    std::string exeFolder = exe.substr(0, exe.rfind('/'));
    std::string parent = exeFolder.substr(0, exeFolder.rfind('/') + 1);
    folder = parent + "appfiles/";
    // The home folder is used only when a folderExists check is supplied and says no; without the
    // check the appfiles folder is returned untested.
    if (services_.folderExists && !services_.folderExists(folder) && !services_.homeFolder.empty()) {
        folder = services_.homeFolder;
        if (folder.back() != '/')
            folder += '/';
    }
    return folder;
}

// Gives a new file its two basic records: File Control, with the receiver's device type in byte 1,
// and File Storage, stamped with the present time. Capabilities must exist before the type can be
// written, hence the general receiver when none were passed in.
void ConfigurationFileWindow::openNewFile()
{
    ApplicationFile& file = services_.file;
    file.restorePresence();
    if (!capabilities_)
        capabilities_ = makeCapabilities(kAnyReceiver, [this] { return services_.options.internalOnly; });
    FileControlImage control = readFileControlOrDefaults(file);
    control[1] = static_cast<std::uint8_t>(capabilities_->deviceType());
    file.writeFileControl(control);
    file.writeFileStorage(RecordCatalog::makeFileStorage(file.now()), true);
    opened_ = true;
}

// Byte 1 of File Control names the receiver. A type the device table does not know is reported to
// the user and replaced in the file by the general type, so the file no longer carries the unknown
// number.
void ConfigurationFileWindow::takeCapabilitiesFromFile()
{
    ApplicationFile& file = services_.file;
    FileControlImage control = readFileControlOrDefaults(file);
    DeviceType type = control[1];
    capabilities_ = makeCapabilities(type, [this] { return services_.options.internalOnly; });
    if (type != kAnyReceiver && findDeviceType(type) == nullptr) {
        services_.dialogs.inform(std::string("This receiver this file is intended for is not recognized.\n") +
                                     "The file will be opened as a general \"Any Receiver\" file, and may offer\n" +
                                     "some configuration settings not available on the receiver.",
                                 MessageIcon::Information);
        control[1] = kAnyReceiver;
        file.writeFileControl(control);
    }
}

// Works once, and only for a file that opened. The frame's rectangle must be taken before
// buildPages, because makePage places each page in it.
void ConfigurationFileWindow::show()
{
    if (shown_ || !opened_)
        return;
    shown_ = true;
    pageArea_ = pageFrame_->rect();
    if (services_.options.editOnly)
        transmit_->hide();
    buildPages();
    // A file with no listed records starts on the first available page. showPage(Nobody) then
    // reads the selection made here instead of being told which list to use.
    if (contents_->count() == 0)
        available_->select(0);
    else
        contents_->select(0);
    showPage(ChosenIn::Nobody);
    setCaption();
}

// --- Building the pages ---------------------------------------------------------------------------

void ConfigurationFileWindow::buildPages()
{
    // The registry's row order is also the order in which pages enter the lists.
    for (const PageRegistry::Row& row : registry_.rows())
        if (pageWanted(row.kind))
            buildPagesOf(row.kind);
}

// Decides whether a kind gets pages at all. A kind marked alwaysBuilt skips the other tests; the
// rest must pass the pages option, the receiver's capabilities and the kind's own condition, in
// that order. An empty pages option restricts nothing; otherwise it must contain the character of
// the record type.
bool ConfigurationFileWindow::pageWanted(const PageKind& kind) const
{
    if (kind.alwaysBuilt)
        return true;
    const std::string& pages = services_.options.pages;
    if (!pages.empty() && pages.find(pagesOptionCharacter(kind.recordType)) == std::string::npos)
        return false;
    if (!capabilities_->allowsRecord(kind.recordType))
        return false;
    return kind.builtWhen == nullptr || kind.builtWhen(services_.file, services_.options);
}

// Returns a page that is created but hidden and disabled, ready for showPage to reveal, or null if
// the registry makes none for the type. The caller takes ownership and does the listing.
std::unique_ptr<RecordPage> ConfigurationFileWindow::makePage(RecordType type)
{
    auto page = registry_.make(type, *this);
    if (!page)
        return nullptr;
    page->create();
    page->panel().setRect(pageArea_);
    page->panel().setShown(false);
    page->panel().setEnabled(false);
    return page;
}

// The item's value is the page's serial, not its address, so a lookup after the page has gone
// gives null and not a dangling pointer.
void ConfigurationFileWindow::listPage(ListBox& list, RecordPage& page)
{
    list.addItem(page.title(), page.serial());
}

// Builds one page for a single record, or a run of them for a kind with several instances. Each
// goes to Available, Contents or the hidden set by whether its record is in the file and whether
// the kind hides it.
void ConfigurationFileWindow::buildPagesOf(const PageKind& kind)
{
    const RecordType type = kind.recordType;
    const bool multi = kind.isMultiInstance();
    ApplicationFile& file = services_.file;
    for (;;) {
        auto page = makePage(type);
        if (!page)
            return;
        const int index = page->instanceIndex();
        RecordPage& ref = *page;
        // A negative index in a multi-instance kind stands for no record yet, so that page is
        // listed as available. It must be tested before isPresent decides anything for such a
        // kind.
        if ((multi && index < 0) || !file.isPresent(type, index)) {
            ref.enableControls(false);
            listPage(*available_, ref);
            pages_.push_back(std::move(page));
        } else if (kind.hiddenWhen != nullptr && kind.hiddenWhen(file, index, services_.options)) {
            if (static_cast<int>(hidden_.size()) >= kMaxHiddenPages) {
                services_.dialogs.inform("Exceeded number of hidden dialogs allowed.", MessageIcon::Warning,
                                         "Internal Error");
                // The next page would take the dropped page's index again.
                return;
            }
            hidden_.push_back(std::move(page));
        } else {
            ref.enableControls(true);
            ref.refresh();
            listPage(*contents_, ref);
            pages_.push_back(std::move(page));
        }
        // Goes on only while the next instance is in the file. After a page with index -1 it asks
        // for instance 0, after 0 for 1, and it stops at the first gap.
        if (!multi || !file.isPresent(type, index + 1))
            return;
    }
}

// --- Showing a page -------------------------------------------------------------------------------

void ConfigurationFileWindow::showPage(ChosenIn chosenIn)
{
    if (current_ != nullptr) {
        RecordPage* leaving = current_;
        // The result is not used: a page that cannot be stored reports it, and the switch goes
        // ahead.
        storeCurrentPage();
        leaving->panel().setShown(false);
        leaving->panel().setEnabled(false);
        const PageKind* leavingKind = registry_.kind(leaving->recordType());
        // A record type that must enter the file now that this page is left, or -1 for none.
        // Nobody marks a call made by the window itself, which must not set off another joining.
        const int joining = leavingKind != nullptr && leavingKind->joinsAfterLeaving != nullptr
                                ? leavingKind->joinsAfterLeaving(services_.file)
                                : -1;
        if (joining >= 0 && chosenIn != ChosenIn::Nobody) {
            // Taken as a page before joinFile runs, since adding and removing items shifts
            // positions and changes the selection.
            RecordPage* chosen = chosenIn == ChosenIn::Contents ? pageOf(*contents_, contents_->selection())
                                                                : pageOf(*available_, available_->selection());
            // The page left is already stored and hidden. Without this, the showPage call inside
            // joinFile would do both again.
            current_ = nullptr;
            joinFile(static_cast<RecordType>(joining));
            if (chosenIn == ChosenIn::Available) {
                // The user chose the Display Mode page itself: the follow-up has just moved it into
                // the file and shown it there, so keep that instead of showing nothing.
                if (chosen != nullptr && available_->positionOf(chosen->serial()) < 0 && current_ == chosen)
                    return;
                // joinFile has put the joined page on view. It is hidden here because the code
                // below replaces current_ without hiding the old page.
                if (current_ != nullptr) {
                    current_->panel().setShown(false);
                    current_->panel().setEnabled(false);
                }
                contents_->clearSelection();
                // The chosen page may have moved up a row when the joined one left the list, so
                // its position is looked up by serial; -1 selects nothing.
                available_->select(chosen != nullptr ? available_->positionOf(chosen->serial()) : -1);
            } else {
                add_->setEnabled(false);
                available_->clearSelection();
                contents_->select(chosen != nullptr ? contents_->positionOf(chosen->serial()) : -1);
                // Starts again with the restored selection. The nested call stores and hides the
                // joined page as the current one, and as Nobody it cannot join a second time.
                showPage(ChosenIn::Nobody);
                return;
            }
        }
    }

    // When the window itself asks, a selection in Contents wins; Available is used only if
    // Contents has none.
    bool inContents = chosenIn == ChosenIn::Contents ||
                      (chosenIn == ChosenIn::Nobody && contents_->selection() >= 0);
    ListBox& list = inContents ? *contents_ : *available_;
    const int position = list.selection();
    RecordPage* page = pageOf(list, position);
    current_ = page;
    if (page == nullptr)
        return;
    page->panel().setShown(true);
    page->panel().setEnabled(true);
    // Other pages may have changed values this page also shows, so they are reloaded at each
    // showing.
    page->reloadShared();

    if (inContents) {
        // Only one list keeps a selection, and the buttons follow it: Remove for a page in the
        // file, unless its kind is not removable, and Add for one that is not.
        available_->clearSelection();
        add_->setEnabled(false);
        const PageKind* kind = registry_.kind(page->recordType());
        remove_->setEnabled(kind == nullptr || kind->removable);
        // Positions count from 0, so the third of five items reads "(3 of 5)".
        position_->setText(formatText("(%d of %d)", position + 1, contents_->count()));
    } else {
        contents_->clearSelection();
        add_->setEnabled(true);
        remove_->setEnabled(false);
        position_->setText("(not in file)");
    }
    pageTitle_->setText(page->title());
}

// Adds the first available page of the type just as if the user had pressed Add. Nothing happens
// if no such page is listed, as when a single record is already in the file.
void ConfigurationFileWindow::joinFile(RecordType type)
{
    if (!available_->isEnabled())
        return;
    for (int i = 0; i < available_->count(); ++i) {
        RecordPage* page = pageOf(*available_, i);
        if (page != nullptr && page->recordType() == type) {
            available_->select(i);
            // add() refuses to work while its button is disabled, and the selection made here in
            // code may not have come through showPage.
            add_->setEnabled(true);
            add();
            return;
        }
    }
}

// --- Add and Remove -------------------------------------------------------------------------------

void ConfigurationFileWindow::add()
{
    if (!add_->isEnabled())
        return;
    RecordPage* chosen = pageOf(*available_, available_->selection());
    if (chosen == nullptr)
        return;
    const RecordType type = chosen->recordType();
    const PageKind* kind = registry_.kind(type);
    RecordPage* added = nullptr;
    if (kind != nullptr && kind->isMultiInstance()) {
        if (chosen->instanceCount() > kind->limit) {
            services_.dialogs.inform("Database limit reached. No more records of this type can be added.",
                                     MessageIcon::Error);
            return;
        }
        auto page = makePage(type);
        if (!page)
            return;
        added = page.get();
        pages_.push_back(std::move(page));
    } else {
        available_->removeItem(available_->selection());
        // The page has just been refilled and is about to be shown again. Were it still current,
        // showPage would first store and hide it as a page being left.
        current_ = nullptr;
        chosen->enableControls(true);
        chosen->refresh();
        added = chosen;
    }
    listPage(*contents_, *added);
    // The added page is the last item, and showPage(Nobody) picks it up from this selection.
    contents_->select(contents_->count() - 1);
    showPage(ChosenIn::Nobody);
    added->setPresent(true);
}

// Takes the selected record out of the file. A single record's page goes back to Available with
// its controls disabled; an instance's page is destroyed and the remaining instances are
// renumbered. The last item of Contents is selected next.
void ConfigurationFileWindow::remove()
{
    if (!remove_->isEnabled())
        return;
    const int position = contents_->selection();
    RecordPage* page = pageOf(*contents_, position);
    if (page == nullptr)
        return;
    page->setPresent(false);
    contents_->removeItem(position);
    const RecordType type = page->recordType();
    const PageKind* kind = registry_.kind(type);
    if (kind != nullptr && kind->isMultiInstance()) {
        // Must come before the page is destroyed, or showPage would store and hide a page that no
        // longer exists.
        if (current_ == page)
            current_ = nullptr;
        takePage(page).reset();
        renumber(type);
    } else {
        listPage(*available_, *page);
        // Makes showPage treat this page as the one being left, so that its panel is hidden.
        current_ = page;
        page->enableControls(false);
    }
    contents_->select(contents_->count() - 1);
    showPage(ChosenIn::Nobody);
}

// Closes the gap after a removal: the listed pages take indexes 0, 1, 2 and so on in list order,
// then the hidden ones. With 0, 1 and 2 listed and 3 hidden, removing 1 turns 2 into 1 and 3 into
// 2.
void ConfigurationFileWindow::renumber(RecordType type)
{
    ApplicationFile& file = services_.file;
    // Hidden pages are never stored, so their records are carried over by hand, behind the listed ones.
    std::vector<std::pair<RecordPage*, std::vector<std::uint8_t>>> carried;
    const RecordInfo* info = RecordCatalog::record(type);
    for (const auto& page : hidden_) {
        std::vector<std::uint8_t> image(info != nullptr ? info->imageSize : 0);
        // Read under the old index and before any page is stored, because the listed pages may
        // write over that instance below.
        if (page->recordType() == type && file.readRecord(type, page->instanceIndex(), image))
            carried.emplace_back(page.get(), std::move(image));
    }
    // Presence is cleared for the type and then set again for each index handed out, so the
    // highest old index does not stay behind as a record.
    file.setPresence(type, -1, false);
    int next = 0;
    for (RecordPage* page : pagesOf(*contents_)) {
        if (page->recordType() != type)
            continue;
        page->setInstanceIndex(next++);
        page->setPresent(true);
        if (!page->store())
            services_.dialogs.inform(RecordPage::kNotStoredText, MessageIcon::Error);
    }
    for (auto& [page, image] : carried) {
        page->setInstanceIndex(next);
        file.writeRecord(type, next, image);
        file.setPresence(type, next, true);
        ++next;
    }
}

// --- Relabel, Save, Transmit, Close, Help ---------------------------------------------------------

void ConfigurationFileWindow::postRelabel(RecordType type)
{
    post([type](ConfigurationFileWindow& window) { window.relabel(type); });
}

void ConfigurationFileWindow::relabel(RecordType type)
{
    // An item gets its new title by being taken out and put back at the same place, which can lose
    // the selection, so it is saved here and restored after the loop. The serial stays the same.
    const int selected = contents_->selection();
    for (int i = 0; i < contents_->count(); ++i) {
        RecordPage* page = pageOf(*contents_, i);
        if (page == nullptr || page->recordType() != type)
            continue;
        contents_->removeItem(i);
        contents_->insertItem(i, page->title(), page->serial());
    }
    if (selected >= 0)
        contents_->select(selected);
    if (current_ != nullptr)
        pageTitle_->setText(current_->title());
}

// Takes over the base name only; the extension of the current file name is kept.
void ConfigurationFileWindow::takeStoredName(const std::string& name)
{
    location_.fileName = fileNameRule(name, location_.fileName);
}

// On return the dialog has ended in every case: it is cancelled if there is nothing to run it or
// the run left it open.
void ConfigurationFileWindow::runModal(PageDialog& dialog)
{
    if (services_.modalDialogs != nullptr)
        services_.modalDialogs->run(dialog);
    if (!dialog.hasEnded())
        dialog.cancel();
}

// True also when no page is current, as there is then nothing to store. On failure the user has
// already been told, so callers need no message of their own.
bool ConfigurationFileWindow::storeCurrentPage()
{
    if (current_ == nullptr || current_->store())
        return true;
    services_.dialogs.inform(RecordPage::kNotStoredText, MessageIcon::Error);
    return false;
}

// Stores the page on view, stamps File Storage, then writes the file. A false result means a page
// could not be stored, the user declined, or the write did not go through; the file then keeps its
// modified state. A file not yet on disk goes through the dialog whatever forceDialog says.
bool ConfigurationFileWindow::save(bool forceDialog)
{
    ApplicationFile& file = services_.file;
    if (!storeCurrentPage())
        return false;
    if (mode_ == OpenMode::FromFile && !forceDialog && file.isModified()) {
        std::string question = "Application file \"" + location_.fileName + "\" exists.\n\n" +
                               "Do you want to overwrite it?";
        if (!services_.dialogs.askYesNo(question, MessageIcon::Question))
            return false;
    }

    FileStorageImage storage{};
    if (!file.readFileStorage(storage))
        storage = RecordCatalog::makeFileStorage(file.now());
    // Stamped before the write so that the saved file carries the new time.
    RecordCatalog::stampFileStorage(storage, file.now());
    file.writeFileStorage(storage, true);
    for (RecordPage* page : pagesOf(*contents_)) {
        // The task holds the serial, not the page, because the page may be removed before the
        // queue runs.
        std::int64_t serial = page->serial();
        post([serial](ConfigurationFileWindow& window) {
            if (RecordPage* listening = window.findPage(serial))
                listening->storageChanged();
        });
    }

    if (!services_.flows.save(location_, forceDialog || mode_ != OpenMode::FromFile))
        return false;
    // From now on the file has a place on disk, so later saves write there and ask before
    // overwriting.
    mode_ = OpenMode::FromFile;
    location_.fileName = fileNameRule(location_.fileName, location_.fileName);
    setCaption();
    file.setModified(false);
    return true;
}

// Saves to a path the caller has already settled, with no overwrite question of its own. The
// window then counts as opened from that file.
bool ConfigurationFileWindow::saveToPath(const std::string& path)
{
    location_.takePath(path);
    location_.hasFileName = true;
    if (!storeCurrentPage())
        return false;
    if (!services_.flows.save(location_, false))
        return false;
    mode_ = OpenMode::FromFile;
    setCaption();
    services_.file.setModified(false);
    return true;
}

void ConfigurationFileWindow::transmit()
{
    if (services_.options.editOnly || transmitting_)
        return;
    if (!storeCurrentPage() || services_.transmitter == nullptr)
        return;
    // Set before the start, so a completion that arrives during startTransmission is not
    // overwritten afterwards. The completion may also come after the window is gone, hence the
    // weak reference.
    transmitting_ = true;
    std::weak_ptr<ConfigurationFileWindow*> self = self_;
    bool started = services_.transmitter->startTransmission([self] {
        if (auto window = self.lock(); window && *window != nullptr)
            (*window)->transmitting_ = false;
    });
    if (!started)
        transmitting_ = false;
}

// Returns false if the window is already closed, the question is already open, or the user chooses
// to stay. Otherwise the pages are destroyed and the owner is told through the queue, with flag
// passed on.
bool ConfigurationFileWindow::close(bool flag)
{
    if (closed_ || promptOpen_)
        return false;
    // A page whose values could not be written has said so; the question still offers the rest.
    storeCurrentPage();
    if (services_.file.isModified()) {
        // Guards against a second close request arriving while the question is on screen.
        promptOpen_ = true;
        const bool mayClose = services_.flows.promptSaveChanges(location_) == FileFlows::PromptAnswer::GoOn;
        promptOpen_ = false;
        if (!mayClose)
            return false;
    }
    destroyPages();
    // Also keeps the destructor from sending a second notice.
    closed_ = true;
    if (services_.windowClosed) {
        auto notify = services_.windowClosed;
        services_.posts.post([notify, flag] { notify(flag); });
    }
    return true;
}

// pagesOf returns a separate vector, so each takePage can erase from pages_ without disturbing the
// loop. The lists are emptied last, because the pages are found through their items.
void ConfigurationFileWindow::destroyPages()
{
    current_ = nullptr;
    // Available pages first, then the listed contents, then the hidden pages.
    for (RecordPage* page : pagesOf(*available_))
        takePage(page).reset();
    for (RecordPage* page : pagesOf(*contents_))
        takePage(page).reset();
    pages_.clear();
    hidden_.clear();
    available_->clear();
    contents_->clear();
}

// Follows the selection, Contents before Available. The topic is kept in helpContext_ even when
// there is no viewer to show it.
void ConfigurationFileWindow::help()
{
    RecordPage* page = pageOf(*contents_, contents_->selection());
    if (page == nullptr)
        page = pageOf(*available_, available_->selection());
    if (page == nullptr)
        return;
    helpContext_ = page->helpTopic();
    if (services_.help != nullptr)
        services_.help->showTopic(helpContext_);
}

// --- Caption and names ----------------------------------------------------------------------------

std::string ConfigurationFileWindow::captionFor(const std::string& path)
{
    // Up to 40 characters are shown whole. A longer path keeps its first 3 characters, then "..."
    // and the part from the first slash within its last 37; for 50 characters the search starts at
    // index 13.
    if (path.size() <= 40)
        return "Configuration File: " + path;
    const auto cut = path.find('/', path.size() - 37);
    const std::string tail = cut == std::string::npos ? path : path.substr(cut);
    return "Configuration File: " + path.substr(0, 3) + "..." + tail;
}

void ConfigurationFileWindow::setCaption()
{
    std::string caption = mode_ == OpenMode::FromFile ? captionFor(location_.path()) : "Configuration File";
    // Listeners hear only of real changes, so calling this after each save costs nothing.
    if (caption == caption_)
        return;
    caption_ = caption;
    if (onCaptionChanged)
        onCaptionChanged();
}

// Joins the base of one name to the extension of the other: "site.old" with current name "job.cfg"
// gives "site.cfg". Only the last dot counts, and a current name without a dot supplies the
// default extension.
std::string ConfigurationFileWindow::fileNameRule(const std::string& name, const std::string& currentName)
{
    const auto dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
    const auto currentDot = currentName.rfind('.');
    return base + (currentDot == std::string::npos ? std::string(FileFlows::kDefaultExtension) : currentName.substr(currentDot + 1));
}

// --- Pages and lists ------------------------------------------------------------------------------

void ConfigurationFileWindow::post(std::function<void(ConfigurationFileWindow&)> task)
{
    std::weak_ptr<ConfigurationFileWindow*> self = self_;
    services_.posts.post([self, task = std::move(task)] {
        if (auto window = self.lock(); window && *window != nullptr)
            task(**window);
    });
}

// Looks through the listed pages only; a hidden page's serial gives null here.
RecordPage* ConfigurationFileWindow::findPage(std::int64_t serial) const
{
    for (const auto& page : pages_)
        if (page->serial() == serial)
            return page.get();
    return nullptr;
}

// Position -1, meaning no selection, and positions past the end give null, so callers can pass a
// selection unchecked.
RecordPage* ConfigurationFileWindow::pageOf(const ListBox& list, int position) const
{
    if (position < 0 || position >= list.count())
        return nullptr;
    return findPage(list.items()[static_cast<std::size_t>(position)].value);
}

std::vector<RecordPage*> ConfigurationFileWindow::pagesOf(const ListBox& list) const
{
    std::vector<RecordPage*> out;
    for (int i = 0; i < list.count(); ++i)
        if (RecordPage* page = pageOf(list, i))
            out.push_back(page);
    return out;
}

std::vector<RecordPage*> ConfigurationFileWindow::hiddenPages() const
{
    std::vector<RecordPage*> out;
    for (const auto& page : hidden_)
        out.push_back(page.get());
    return out;
}

// Hands ownership of a listed page to the caller, who may destroy it by dropping the result. The
// page is moved out before its slot is erased, as erasing first would delete it.
std::unique_ptr<RecordPage> ConfigurationFileWindow::takePage(RecordPage* page)
{
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
        if (it->get() == page) {
            auto owned = std::move(*it);
            pages_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

}  // namespace rigwell

// Writes pictures of the desktop program's windows: rigwell-screenshots [FOLDER]
// (default: the folder "screenshots" beside the program). Runs offscreen when there is no display.
#include "antenna/AntennaModelPage.h"
#include "antenna/ModelCalibrationDialog.h"
#include "receivers/RecordType.h"
#include "base/SettingsEntries.h"
#include "comm/ExchangeWait.h"
#include "comm/ExchangeWaitLoop.h"
#include "comm/ReceiverDetails.h"
#include "comm/SimulatedClock.h"
#include "comm/ResetReceiverDialog.h"
#include "comm/qt/CReceiverDetailsDialog.h"
#include "comm/qt/CRemoteFileDialog.h"
#include "comm/qt/CResetReceiverDialog.h"
#include "comm/qt/QtResetReceiverTimer.h"
#include "comm/qt/CWaitWindow.h"
#include "controls/Button.h"
#include "controls/ListBox.h"
#include "controls/TextField.h"
#include "coordsys/CoordinateSystemPage.h"
#include "coordsys/qt/CSelectionWizard.h"
#include "cscomponents/proj/CsSelect.h"
#include "cscomponents/proj/CsdRegistry.h"
#include "cscomponents/proj/DatabaseSeeder.h"
#include "editor/ConfigurationFileWindow.h"
#include "editor/RecordPage.h"
#include "controls/ChoiceList.h"
#include "controls/RadioButton.h"
#include "controls/TextField.h"
#include "editor/CanDeviceDialog.h"
#include "coordsys/CoordinateSettingsDialog.h"
#include "editor/HeadingAdjustmentDialog.h"
#include "editor/RadioDialog.h"
#include "editor/RtcmCorrectionsDialog.h"
#include "editor/Rt17FlagsDialog.h"
#include "editor/TrackingSettingsDialog.h"
#include "editor/qt/CConfigurationFileWindow.h"
#include "controls/qt/QtModalDialogs.h"
#include "platform/PosixFileSystem.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "shell/CommandLineOptions.h"
#include "shell/HeadlessDialogs.h"
#include "shell/MainFrame.h"
#include "shell/ProgramAntennas.h"
#include "base/LocalDateTime.h"
#include "base/SettingsStore.h"
#include "shell/qt/AboutBox.h"
#include "shell/qt/CMainFrame.h"
#include "shell/qt/HelpWindow.h"
#include "shell/qt/QtPostQueue.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QTreeWidget>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <functional>
#include <iostream>
#include <utility>

using namespace rigwell;

namespace {

// Set once in main, before the first picture; save() and useSmallDatabase() both build their paths
// from it.
QString folder;
// SOURCE_DATE_EPOCH, when the build gives one: the time every picture shows, so that two builds of
// the same sources take the same pictures.
std::optional<long long> pictureTime;
// After every name: "-dark" for the pictures in the dark theme.
QString nameSuffix;

// Saves the widget as a PNG in the folder: "page-antenna" becomes page-antenna.png, or
// page-antenna-dark.png while the dark suffix is set. A failure is reported and the run goes on
// with the next picture.
void save(QWidget& widget, const QString& name)
{
    // Lets pending layout, paint and posted events finish, so that the picture shows the state the
    // caller has just set up.
    QCoreApplication::processEvents();
    const QString path = folder + QLatin1Char('/') + name + nameSuffix + QStringLiteral(".png");
    if (!widget.grab().save(path))
        std::cerr << "rigwell-screenshots: could not write " << path.toStdString() << '\n';
    else
        std::cout << path.toStdString() << '\n';
}

// A database of a few zones beside the pictures, so that no picture seeds the user's own.
void useSmallDatabase(SettingsStore& settings)
{
    const std::string path = (folder + QStringLiteral("/screenshots.db")).toStdString();
    // The static makes the seeding happen on the first call alone; later calls reuse its result
    // and the same file, and only point their own settings at it. The folder must exist by then.
    static const bool seeded = [&path] {
        cs::DatabaseSeeder::Options options;
        options.onlyCodes = {32632, 32633, 2154, 31468};
        return cs::DatabaseSeeder::createSeeded(path, options).ok;
    }();
    if (!seeded)
        std::cerr << "rigwell-screenshots: could not seed " << path << '\n';
    setting::kCoordinateSystemDatabase.setValue(settings, path);
    setting::kGeoidFolder.setValue(settings, RIGWELL_EXAMPLES_DIR "/dc");
}

// Lowers the case and turns each character other than a letter or digit into a hyphen, one for
// one: "SV Enable" becomes "sv-enable". Titles that differ only in punctuation end up with the
// same name.
QString fileNameOf(const std::string& title)
{
    QString name = QString::fromStdString(title).toLower();
    for (QChar& c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    return name;
}

// What a main window needs around it for pictures: no serial ports, simulated time, a small database.
struct PictureProgram {
    // Uses the caller's dialogs when given, else its own headless ones, which write to standard
    // error. Dialogs passed in must outlive this object.
    explicit PictureProgram(Dialogs* chosen = nullptr) : dialogs(chosen ? *chosen : headless) { useSmallDatabase(settings); }
    // The services refer to the members here, so the program has to be declared before the main
    // window that uses them and be destroyed after it.
    MainFrameServices services() { return {dialogs, settings, posts, ports, clock, loop, disk, options}; }

    HeadlessDialogs headless{std::cerr};
    Dialogs& dialogs;
    InMemorySettingsStore settings;
    QtPostQueue posts;
    SimulatedClock clock;
    // Built on the clock above it, so the two must stay in this order.
    ExchangeWaitLoop loop{clock};
    // A folder that does not exist yields no ports, so the pictures do not depend on the machine
    // they are taken on.
    SerialPortDiscovery ports{"/nonexistent/sys/class/tty"};
    PosixFileSystem disk;
    CommandLineOptions options;
};

// Adds the first Available page of the type to the file, as Add does; nullptr when none is offered.
RecordPage* addPage(ConfigurationFileWindow& window, RecordType type)
{
    // The pages stand in the order of the list's rows, so the position in this vector is also the
    // row to click.
    const auto available = window.pagesOf(window.availableList());
    for (std::size_t i = 0; i < available.size(); ++i) {
        if (available[i]->recordType() == type) {
            window.availableList().click(static_cast<int>(i));
            window.add();
            // After add() the current page is the one now in the file, and that is the page
            // callers go on to edit and picture.
            return window.currentPage();
        }
    }
    return nullptr;
}

// Adds each page the new file of the model offers and pictures it as "page-<title>", once per title.
void addEveryOfferedPage(MainFrame& model, QWidget& view, std::set<QString>& pictured)
{
    ConfigurationFileWindow* window = model.configurationWindow();
    std::vector<std::pair<RecordType, std::string>> offered;
    // Types and titles are copied out first, because each add below changes the Available list
    // that is being read here.
    for (const RecordPage* page : window->pagesOf(window->availableList()))
        offered.emplace_back(page->recordType(), page->title());
    for (const auto& [type, title] : offered) {
        const QString name = QStringLiteral("page-") + fileNameOf(title);
        // The set is shared by the families, so a page already pictured for an earlier one is
        // neither added nor pictured again.
        if (pictured.count(name) != 0)
            continue;
        // An earlier add may have taken this page off the list. It is then not marked as pictured,
        // which leaves it to a later family.
        if (addPage(*window, type) == nullptr)
            continue;
        save(view, name);
        pictured.insert(name);
    }
}

// The remote file dialog in each mode over rigwell-rxsim (beside this program) with a few stored
// files; nothing when the simulator is not there.
void saveRemoteFileDialogs(CMainFrame& owner)
{
    const QString simulator = QCoreApplication::applicationDirPath() + QStringLiteral("/rigwell-rxsim");
    QProcess sim;
    // The lifetime makes the simulator end by itself after a minute should this program stop
    // before it reaches the kill below.
    QStringList arguments{QStringLiteral("--lifetime=60"), QStringLiteral("--product=H10"), QStringLiteral("--stored=Survey"),
                          QStringLiteral("--stored=Job1"), QStringLiteral("--stored=RTKBase")};
    // Gives the simulator the pictures' time as well, so that the dates of its stored files come
    // out the same in each build.
    if (pictureTime)
        arguments << QStringLiteral("--time=%1").arg(*pictureTime);
    sim.start(simulator, arguments);
    // The simulator's first output is the path of its device, so readable output means the line is
    // open. Each of the two waits lasts up to 5 seconds.
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::cerr << "rigwell-screenshots: rigwell-rxsim did not start; no remote file dialog pictures\n";
        return;
    }
    HeadlessDialogs dialogs(std::cerr);
    InMemorySettingsStore settings;
    useSmallDatabase(settings);
    QtPostQueue posts;
    // Real time here, unlike the simulated clock of the other pictures: the answers come from
    // another process, which takes real time to send them.
    SystemClock clock(5.0);
    ExchangeWaitLoop loop(clock);
    SerialPortDiscovery ports("/nonexistent/sys/class/tty");
    PosixFileSystem disk;
    CommandLineOptions options;
    // The line ends in a newline, which trimmed() removes. The path is handed over as a port
    // option because the discovery above finds none.
    options.ports = {QString::fromLocal8Bit(sim.readLine()).trimmed().toStdString()};
    MainFrame model({dialogs, settings, posts, ports, clock, loop, disk, options});
    model.enumeratePorts();
    const std::pair<RemoteFileDialog::Mode, const char*> modes[] = {
        {RemoteFileDialog::Mode::Get, "dialog-get-file"},
        {RemoteFileDialog::Mode::Activate, "dialog-activate-file"},
        {RemoteFileDialog::Mode::Delete, "dialog-delete-file"},
    };
    for (const auto& [mode, name] : modes) {
        // The dialog below works on this model, so the model is declared first and outlives it.
        auto remote = model.remoteFileDialog(mode);
        CRemoteFileDialog dialog(*remote, nullptr, &owner);
        // Fails when the dialog cannot be brought up, for instance without an answer; the other
        // modes are still tried.
        if (!dialog.openHidden())
            continue;
        dialog.show();
        // Selects the last row, so that the picture shows a file chosen. In an empty list the row
        // would be -1, for which Qt gives a null item and selects nothing.
        dialog.list()->setCurrentItem(dialog.list()->topLevelItem(dialog.list()->topLevelItemCount() - 1));
        save(dialog, QString::fromLatin1(name));
        // Left by rejecting, so the picture does not go on to fetch, activate or delete the
        // selected file.
        dialog.reject();
    }
    // The simulator would otherwise run until its lifetime ends. Waiting for the end lets the
    // process object be destroyed without a running child.
    sim.kill();
    sim.waitForFinished(2000);
}

// The General page with its record in the file, for receiver families whose rules move its rows
// (Any Receiver moves Position type up; others hide rows or put the tracking button in place).
void saveGeneralPages()
{
    // Each pair is a device type and the ending of its picture's name, so the families do not
    // overwrite each other's pictures.
    const std::pair<int, const char*> families[] = {{0, "any-receiver"}, {6, "q-series"}, {45, "z7x"}};
    for (const auto& [deviceType, name] : families) {
        // A new program and window for each family, so that no records or settings carry over from
        // the one before.
        PictureProgram program;
        MainFrame model(program.services());
        CMainFrame frame(model, nullptr);
        if (!model.newFile(deviceType))
            continue;
        ConfigurationFileWindow* window = model.configurationWindow();
        // A family that does not offer the page gets no picture.
        if (addPage(*window, recordtype::kGeneralControls) != nullptr)
            save(*frame.configurationWindowView(), QStringLiteral("page-general-in-file-") + QString::fromLatin1(name));
    }
}

// The option, mode and correction pages on the families that offer the ones a survey receiver
// lacks (Alarm, GLONASS satellites, Test Mode on Any Receiver; Display Mode and the RTK network's
// A-1/B-1/B-2 ports on the Q series), all under /internalonly. The SV Enable pages with a few
// satellites in each list.
void saveOptionPages()
{
    const std::pair<int, const char*> families[] = {{0, "any-receiver"}, {6, "q-series"}};
    const RecordType types[] = {recordtype::kOperationalAlarms, recordtype::kSvEnable, recordtype::kGlonassSvEnable,
                                recordtype::kStaticKinematic, recordtype::kRtcmInput, recordtype::kCmrInput,
                                recordtype::kTimedActivation, recordtype::kWaas, recordtype::kShutdown,
                                recordtype::kRtkNetwork, recordtype::kReceiverMode, recordtype::kTestMode,
                                recordtype::kPositionMode};
    for (const auto& [deviceType, name] : families) {
        PictureProgram program;
        // Set before the services hand the options to the main window, so the file is created with
        // the internal pages on offer.
        program.options.internalOnly = true;
        MainFrame model(program.services());
        CMainFrame frame(model, nullptr);
        if (!model.newFile(deviceType))
            continue;
        ConfigurationFileWindow* window = model.configurationWindow();
        for (RecordType type : types) {
            {
                RecordPage* page = addPage(*window, type);
                // Not every type is offered by both families; those missing from this one are
                // passed over.
                if (page == nullptr)
                    continue;
                if (type == recordtype::kSvEnable || type == recordtype::kGlonassSvEnable) {
                    auto& healthy = page->control<ListBox>("healthy");
                    // Three rows are moved to the left list first, then two others to the right,
                    // so that each of the page's three lists has something to show.
                    for (int slot : {1, 4, 6})
                        healthy.click(slot);
                    page->control<Button>("middleToLeft").click();
                    healthy.click(0);
                    healthy.click(9);
                    page->control<Button>("middleToRight").click();
                }
                // The family is part of the name because both may offer the same page, as in
                // "page-sv-enable-q-series".
                save(*frame.configurationWindowView(),
                     QStringLiteral("page-") + fileNameOf(page->title()) + QStringLiteral("-") + QString::fromLatin1(name));
            }
        }
    }
}

// The Output and Device pages with values chosen as a user would for a base receiver, and their
// option and settings dialogs.
void saveOutputAndDevicePages(QtModalDialogs& modal)
{
    // The pages are added to one file after another, so later pictures also show the earlier
    // records in the file's list.
    PictureProgram program;
    MainFrame model(program.services());
    CMainFrame frame(model, nullptr);
    if (!model.newFile(0))
        return;
    ConfigurationFileWindow* window = model.configurationWindow();
    auto add = [window](RecordType type) { return addPage(*window, type); };
    // Picks an entry by the text a user would read, so a changed label in the program has to be
    // changed here too.
    auto choose = [](RecordPage& page, const char* id, const char* text) {
        page.control<ChoiceList>(id).chooseText(text);
    };
    if (RecordPage* cmr = add(recordtype::kOutputMessage)) {
        // The message type is chosen first, since the subtype picked below, CMR+, belongs to it;
        // the same holds for NMEA and HDT.
        choose(*cmr, "messageType", "CMR");
        choose(*cmr, "port", "Port 2");
        choose(*cmr, "frequency", "1 Hz");
        choose(*cmr, "subtype", "CMR+");
        cmr->control<CheckBox>("limitBandwidth").click();
        save(*frame.configurationWindowView(), QStringLiteral("page-output-cmr-plus"));
    }
    // A second Output record in the same file, next to the CMR one.
    if (RecordPage* nmea = add(recordtype::kOutputMessage)) {
        choose(*nmea, "messageType", "NMEA");
        choose(*nmea, "frequency", "10 seconds");
        choose(*nmea, "subtype", "HDT");
        save(*frame.configurationWindowView(), QStringLiteral("page-output-nmea"));
    }
    if (RecordPage* marker = add(recordtype::kDeviceControl)) {
        choose(*marker, "device", "Event Marker");
        choose(*marker, "state", "Enable");
        save(*frame.configurationWindowView(), QStringLiteral("page-device-event-marker"));
    }
    if (RecordPage* delay = add(recordtype::kDeviceControl)) {
        choose(*delay, "device", "CAN Delay");
        delay->control<RadioButton>("delay").click();
        save(*frame.configurationWindowView(), QStringLiteral("page-device-can-delay"));
    }

    // Running a dialog blocks until it is closed, so the picture is taken from the onShown
    // callback, which then cancels the dialog and lets run() return. The callback is replaced for
    // each dialog and keeps its own copy of the name.
    auto shoot = [&modal](PageDialog& dialog, const char* name) {
        modal.onShown = [name](QWidget& shown, PageDialog& running) {
            shown.show();
            save(shown, QString::fromLatin1(name));
            running.cancel();
        };
        modal.run(dialog);
    };
    auto rules = makeCapabilities(0);
    // Bits 0 and 7 are set, so that the dialog opens with something other than an empty state.
    std::uint8_t rt17 = 0x81;
    Rt17FlagsDialog rt17Dialog(&program.dialogs, rt17, *rules);
    shoot(rt17Dialog, "dialog-real-time-17");
    std::uint8_t rtcm = 0x09;
    RtcmCorrectionsDialog rtcmDialog(&program.dialogs, rtcm);
    shoot(rtcmDialog, "dialog-rtcm-output");
    HeadingAdjustmentDialog headingDialog(&program.dialogs, 12.5, 4);
    shoot(headingDialog, "dialog-nmea-heading-adjustment");
    // Type 9 and length 13, which with these two bytes makes the 15 spelled out in the radio
    // record below. The bytes not given are zero until putDefaults() fills in the record.
    DeviceControlImage can{9, 13, 7};
    CanDeviceDialog::putDefaults(can);
    CanDeviceDialog canDialog(&program.dialogs, can, 10);
    shoot(canDialog, "dialog-can-device");
    DeviceControlImage radio{9, 13, 6, 0, 1, 0, 5, 6, 10, 11, 0, 20, 0, 0, 1};
    // Written through the catalogue, which knows where the field lies in the record, and before
    // the dialog is built on the record.
    RecordCatalog::setInteger(FieldId::RadioTdmSlot, radio, 40);
    RadioDialog radioDialog(&program.dialogs, radio);
    shoot(radioDialog, "dialog-clarion-radio");
    CoordinateSettings coordinateSettings;
    // Takes the starting settings from the same receiver rules that the dialogs above use, those
    // of device type 0.
    coordinateSettings.fromCapabilities(*rules);
    CoordinateSettingsDialog coordinateDialog(&program.dialogs, nullptr, 20, coordinateSettings);
    shoot(coordinateDialog, "dialog-coordinate-settings");
    // The runner belongs to main and is used again later; a callback left in place would save the
    // next dialog under the last name here.
    modal.onShown = nullptr;
}

// The antenna pages on the shipped catalogue and the NGS file, as a user fills them, and the L1
// Model Calibration dialog of the chosen antenna.
void saveAntennaPages(QtModalDialogs& modal)
{
    PictureProgram program;
    // Loaded once for both device types. The services take a plain pointer, so this owner has to
    // outlive the windows made in the loop.
    auto antennas = loadProgramAntennas(program.settings);
    for (int deviceType : {0, 11}) {
        MainFrameServices services = program.services();
        services.antennas = antennas.get();
        MainFrame model(services);
        CMainFrame frame(model, nullptr);
        if (!model.newFile(deviceType))
            return;
        ConfigurationFileWindow* window = model.configurationWindow();
        auto add = [window](RecordType type) { return addPage(*window, type); };
        // Device type 0 keeps the plain names, and type 11 gets "-q50", so the second round does
        // not overwrite the first.
        const QString suffix = deviceType == 0 ? QString() : QStringLiteral("-q50");
        if (RecordPage* antenna = add(recordtype::kAntenna)) {
            if (deviceType == 0) {
                // Group, type and method are chosen in the order in which a user narrows them
                // down. Device type 11 keeps the antenna the page comes with.
                antenna->control<ChoiceList>("group").chooseText("Veradyn");
                antenna->control<ChoiceList>("type").chooseText("Veradyn H-series integrated antenna");
                antenna->control<ChoiceList>("method").chooseText("Bottom of quick release");
            }
            antenna->control<TextField>("measuredHeight").type("1.500");
            save(*frame.configurationWindowView(), QStringLiteral("page-antenna") + suffix);
        }
        // The cast holds because pages of this record type are antenna model pages. A null pointer
        // stays null through it, so the test still covers a family without the page.
        if (auto* model35 = static_cast<AntennaModelPage*>(add(recordtype::kCustomAntennaModel))) {
            if (deviceType == 0) {
                model35->control<RadioButton>("base").click();
                model35->control<ChoiceList>("antennaType").chooseText("AERAT2775_159 SPKE");
                QCoreApplication::processEvents();
            }
            save(*frame.configurationWindowView(), QStringLiteral("page-antenna-model") + suffix);
            if (deviceType == 0) {
                // The dialog works on a copy, so that nothing done in it reaches the record in the
                // file.
                CustomAntennaModelImage copy = model35->record();
                ModelCalibrationDialog calibration(&program.dialogs, copy, 0);
                // Handed over before the dialog runs, so the picture shows which slots were
                // measured.
                calibration.setMeasuredSlots(model35->measuredSlots());
                modal.onShown = [](QWidget& shown, PageDialog& running) {
                    shown.show();
                    save(shown, QStringLiteral("dialog-l1-model-calibration"));
                    running.cancel();
                };
                modal.run(calibration);
                modal.onShown = nullptr;
            }
        }
    }
}

// The Serial, Reference and Logging pages in a file, for the families whose rules change them: channels
// configured separately on an "Any Receiver" file, renamed ports and autobase on device type 6, the
// second logging rates on device type 12.
void saveSerialReferenceLoggingPages()
{
    struct Shot {
        int deviceType;
        RecordType type;
        const char* name;
        // What to fill in before the picture; left empty, the page is pictured as it was added.
        std::function<void(RecordPage&)> edit;
    };
    // Makes an edit that fills one field. The pointers may be captured as they are, since the
    // texts passed in are string literals and last as long as the program.
    auto type = [](const char* id, const char* text) {
        return [id, text](RecordPage& page) {
            TextField& field = page.control<TextField>(id);
            field.type(text);
            // Leaves the field as a user moving on would, so that the page handles the entry
            // before the picture.
            field.leave();
        };
    };
    const Shot shots[] = {
        {0, recordtype::kSerialPort, "page-serial-separate-channels",
         [](RecordPage& page) {
             page.control<ChoiceList>("port").chooseText("Port 2");
             // Ticked before the transmit rate is chosen, since that rate is a setting of its own
             // only when the channels are separate.
             page.control<CheckBox>("separateChannels").click();
             page.control<ChoiceList>("transmitBaudRate").chooseText("115200");
             page.control<ChoiceList>("flowControl").chooseText("CTS");
         }},
        {6, recordtype::kSerialPort, "page-serial-q-series", {}},
        {0, recordtype::kReferenceNode, "page-reference-in-file",
         [type](RecordPage& page) {
             type("name", "BASE")(page);
             type("latitudeDegrees", "45")(page);
             type("latitudeMinutes", "75")(page);
             type("latitudeSeconds", "30.25")(page);
             page.control<RadioButton>("west").click();
             type("longitudeDegrees", "122")(page);
             type("height", "123.4567")(page);
         }},
        {6, recordtype::kReferenceNode, "page-reference-autobase",
         [](RecordPage& page) { page.control<CheckBox>("autobase").click(); }},
        {0, recordtype::kDataLogging, "page-logging-any-receiver", {}},
        {12, recordtype::kDataLogging, "page-logging-second-rates", {}},
    };
    // Each shot starts with its own program and an empty file, so the order of the list does not
    // matter.
    for (const Shot& shot : shots) {
        PictureProgram program;
        MainFrame model(program.services());
        CMainFrame frame(model, nullptr);
        if (!model.newFile(shot.deviceType))
            continue;
        ConfigurationFileWindow* window = model.configurationWindow();
        RecordPage* page = addPage(*window, shot.type);
        if (page == nullptr)
            continue;
        // Calling an empty std::function would throw, hence the test for shots without an edit.
        if (shot.edit)
            shot.edit(*page);
        QCoreApplication::processEvents();
        save(*frame.configurationWindowView(), QString::fromLatin1(shot.name));
    }
}

// Answers the one file dialog a picture needs with the path it was given.
class ChosenFileDialogs : public HeadlessDialogs {
public:
    ChosenFileDialogs() : HeadlessDialogs(std::cerr) {}
    std::optional<std::string> path;
    // Gives the path away once: the exchange leaves nothing behind, so a second request is
    // answered as if no file had been chosen.
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::exchange(path, std::nullopt); }
};

// The selection wizard on the zones of a group; the picture is taken, then the zone is chosen.
class PictureSelectionView : public cs::ICsSelectionView {
public:
    // Called when the page's select() asks for a coordinate system. Instead of waiting for a user
    // it moves the wizard along itself, takes a picture at both steps, and returns whether a zone
    // was taken over.
    bool runWizard(cs::ICsSelect& select) override
    {
        SelectionWizard model(select);
        CSelectionWizard wizard(model);
        wizard.show();
        const auto& groups = model.groups();
        const auto group = std::find(groups.begin(), groups.end(), "UTM North (WGS 84)");
        // Without this group there is nothing to select, so the wizard ends before a picture and
        // reports that no zone was chosen.
        if (group == groups.end())
            return false;
        // The rows of the list follow the order of the groups, so the distance from the first one
        // is the row.
        wizard.groupList()->setCurrentRow(static_cast<int>(group - groups.begin()));
        save(wizard, QStringLiteral("wizard-select-group"));
        wizard.next();
        // Picks the last zone of the group. The entries are read after next(), when the group has
        // been chosen.
        wizard.zoneList()->setCurrentRow(static_cast<int>(model.entries().size()) - 1);
        save(wizard, QStringLiteral("wizard-select-zone"));
        // Finishing is done on the model, without clicking through the window; the window closes
        // when it goes out of scope.
        return cs::succeeded(model.finish());
    }
};

// The Coordinate System page holding a zone chosen in the wizard, a scaled DC site, and a site with
// an embedded geoid subgrid.
void saveCoordinateSystemPages()
{
    struct Scene {
        const char* name;
        bool geoidGrids;
    };
    for (const Scene& scene : {Scene{"zone", false}, Scene{"scaled-site", false}, Scene{"embedded-subgrid", true}}) {
        // Declared before the program, which keeps a reference to it.
        ChosenFileDialogs dialogs;
        PictureProgram program(&dialogs);
        MainFrameServices services = program.services();
        services.selectionView = std::make_shared<PictureSelectionView>();
        // Apply Geoid Grid shows the grid before it embeds it.
        QtModalDialogs preview;
        // Accepts the dialog where the other pictures cancel it, because the subgrid has to be
        // embedded for the page picture that follows.
        preview.onShown = [](QWidget& shown, PageDialog& running) {
            shown.show();
            save(shown, QStringLiteral("dialog-apply-geoid-grid"));
            running.ok();
        };
        services.modalDialogs = &preview;
        MainFrame model(services);
        CMainFrame frame(model, nullptr);
        if (!model.newFile(0))
            continue;
        // Set before the page is added, so that the page starts out with the right settings. The
        // subgrid scene asks for the kCsib1050 form with geoid grids on, the other two for
        // kCsib100 without.
        model.coordinateSettings().set(scene.geoidGrids ? CoordinateSettings::kCsib1050 : CoordinateSettings::kCsib100,
                                       scene.geoidGrids);
        ConfigurationFileWindow* window = model.configurationWindow();
        const auto available = window->pagesOf(window->availableList());
        for (int i = 0; i < static_cast<int>(available.size()); ++i) {
            // Finds the page by its class, which also gives access to select() and the import
            // functions used below.
            auto* page = dynamic_cast<CoordinateSystemPage*>(available[static_cast<std::size_t>(i)]);
            if (page == nullptr)
                continue;
            window->availableList().click(i);
            window->add();
            const std::string dc = RIGWELL_EXAMPLES_DIR "/dc/";
            if (std::string(scene.name) == "zone") {
                page->select();
            } else if (std::string(scene.name) == "scaled-site") {
                page->importDcFile(dc + "lambert_ground_scale.dc");
            } else {
                page->importDcFile(dc + "utm_site.dc");
                // The path must be in place before geoidGridAction(), which asks for the file
                // through these dialogs and uses the path up.
                dialogs.path = dc + "RGWDemo.sgd";
                page->geoidGridAction();
            }
            // Brings the controls in line with the imported or selected system before the picture
            // is taken.
            page->refresh();
            save(*frame.configurationWindowView(), QStringLiteral("page-coordinate-system-") + QString::fromLatin1(scene.name));
            // One page is enough, and add() has changed the list since the vector was filled, so
            // its positions no longer count.
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // An empty variable counts as not set.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        // The whole text must be a number from 0 up; otherwise the variable is ignored and the
        // pictures show the present time.
        if (*end == '\0' && seconds >= 0) {
            pictureTime = seconds;
            rigwell::fixSystemTime(seconds);
            setenv("TZ", "UTC", 1);  // the same local time on every machine
            // Makes the C library read the changed time zone.
            tzset();
        }
    }
    // Has to come before the application object, which chooses its platform when it is made. The
    // final 0 keeps a platform the caller has already set.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // The default folder needs the program's own path, which Qt knows only once the application
    // object exists.
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // Comes before useSmallDatabase(), which creates its database in this folder.
    QDir().mkpath(folder);

    HeadlessDialogs dialogs(std::cerr);
    InMemorySettingsStore settings;
    useSmallDatabase(settings);
    QtPostQueue posts;
    SimulatedClock clock;
    ExchangeWaitLoop loop(clock);
    SerialPortDiscovery ports;
    PosixFileSystem disk;
    CommandLineOptions options;
    options.internalOnly = true;  // so that every page kind the program has is offered and pictured
    QtModalDialogs modal;
    MainFrameServices services{dialogs, settings, posts, ports, clock, loop, disk, options};
    // Dialogs opened from the main window run through the same object that takes the dialog
    // pictures below.
    services.modalDialogs = &modal;
    services.executablePath = QCoreApplication::applicationFilePath().toStdString();
    MainFrame model(services);
    CMainFrame frame(model, nullptr);
    model.enumeratePorts();
    // The menu is built from the ports just enumerated, so the order of these two calls matters.
    frame.rebuildPortMenu();
    frame.resize(900, 560);
    frame.show();
    // As at start: the status bar stays empty until a port is chosen.
    QCoreApplication::processEvents();
    save(frame, QStringLiteral("main-window"));

    // The configuration file window of a new "Any Receiver" file, on every page it offers, each added
    // to the file so that its controls show as a user works them: the pictures of the help pages.
    // Kinds that "Any Receiver" does not offer are pictured for the first family that offers them.
    model.newFile(0);
    CConfigurationFileWindow* view = frame.configurationWindowView();
    // The same view is saved under two names, before a page has been added.
    save(*view, QStringLiteral("configuration-window"));
    save(*view, QStringLiteral("page-file"));
    // Collects the names across all the families below, so each page is pictured for the first one
    // that offers it.
    std::set<QString> pictured;
    addEveryOfferedPage(model, *view, pictured);
    // The order counts: a page offered by several families is pictured for the one named first, so
    // moving an entry can change which receiver a picture shows.
    for (int family : {2, 5, 4, 1, 8, 9, 12, 13, 6, 10, 11, 52, 18, 17, 22, 23, 25, 15, 20, 45, 14}) {
        HeadlessDialogs quiet(std::cerr);
        InMemorySettingsStore store;
        QtPostQueue queue;
        SimulatedClock still;
        ExchangeWaitLoop waitLoop(still);
        SerialPortDiscovery none("/nonexistent/sys/class/tty");
        PosixFileSystem files;
        CommandLineOptions internal;
        // Set before the window is made, so this family offers its internal pages too.
        internal.internalOnly = true;
        MainFrame other({quiet, store, queue, none, still, waitLoop, files, internal});
        CMainFrame otherFrame(other, nullptr);
        if (other.newFile(family))
            addEveryOfferedPage(other, *otherFrame.configurationWindowView(), pictured);
    }

    // Tracking Settings, from a General Controls record of defaults.
    GeneralControlsImage record{};
    record[0] = 1;
    // The length byte leaves out the two header bytes, hence the size less 2. The other bytes stay
    // zero from the initialisation above.
    record[1] = static_cast<std::uint8_t>(record.size() - 2);
    TrackingSettingsDialog tracking(&dialogs, record);
    // The dialog blocks while it runs, so the picture is taken from inside and the dialog
    // cancelled, which leaves the record as it was.
    modal.onShown = [](QWidget& shown, PageDialog& dialog) {
        shown.show();
        save(shown, QStringLiteral("dialog-tracking-settings"));
        dialog.cancel();
    };
    modal.run(tracking);

    AboutBox about(&frame);
    about.show();
    save(about, QStringLiteral("dialog-about"));
    about.hide();

    // Invented details stand in for a receiver's answers, so the dialog can be filled without a
    // line.
    ReceiverIdentity identity;
    identity.identified = true;
    identity.setProduct("Z60");
    identity.setFirmwareText("3.30 01/02/20");
    identity.setBootText("1.10 03/04/19");
    identity.setOutputPortText("PORT1:19200,n,8,1");
    identity.setInputPortText("PORT1:38400,n,8,1");
    identity.setProtocolsText("DCOL,NMEA");
    ReceiverDetails details(model.link(), model.communications().connector, identity);
    CReceiverDetailsDialog detailsDialog(details, &frame);
    // Filled before it is shown, so the picture has the rows in it.
    detailsDialog.fill();
    detailsDialog.show();
    save(detailsDialog, QStringLiteral("dialog-receiver-details"));
    detailsDialog.hide();

    // The wait window runs in real time, so it gets the system clock and not the simulated one.
    SystemClock realClock;
    CWaitWindow waitWindow(realClock, [&frame] { return &frame; });
    // A port that has nothing left to send and takes nothing in, so the wait runs its course
    // without a receiver.
    struct QuietPort : ExchangeWait::Port {
        bool transmitQueueEmpty() override { return true; }
        void readAvailable() override {}
    } port;
    ExchangeWait wait(port, 1);
    // Must be set before runModal(), which does not return until the wait is over.
    waitWindow.onShown = [](QDialog& shown) { save(shown, QStringLiteral("dialog-wait")); };
    waitWindow.runModal(wait);

    QtResetReceiverTimer resetTimer;
    auto resetModel = model.resetReceiverDialog(resetTimer);
    // Ticked on the model before the view is built on it, so the picture shows the choice made.
    resetModel->eraseFilesBox().setChecked(true);
    CResetReceiverDialog resetDialog(*resetModel, &frame);
    resetDialog.show();
    save(resetDialog, QStringLiteral("dialog-reset-receiver"));
    resetDialog.hide();

    saveRemoteFileDialogs(frame);
    saveGeneralPages();
    saveOutputAndDevicePages(modal);
    saveSerialReferenceLoggingPages();
    saveOptionPages();
    saveCoordinateSystemPages();
    saveAntennaPages(modal);

    // The pictures' pages and dialogs again in a dark theme.
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(60, 110, 190));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // Applies to the whole application, so the windows that the two functions below create for
    // themselves come up dark.
    QApplication::setPalette(dark);
    // Keeps the light pictures of the same pages from being overwritten: both sets end up side by
    // side in the folder.
    nameSuffix = QStringLiteral("-dark");
    saveCoordinateSystemPages();
    saveAntennaPages(modal);
    // Suffix and palette are both put back, so the help window below is pictured in the light
    // theme under its plain name.
    nameSuffix.clear();
    QApplication::setPalette(light);

    HelpWindow help(&frame);
    help.showContents();
    save(help, QStringLiteral("help-contents"));
    return 0;
}

/*
 * Checks the text report on an application file, both its lines and what run() does with them. A
 * test fills the file's records and the fixture's settings, location and scripted dialogs first,
 * then makes a report from them. run() writes the text beside the application file, or to a path
 * chosen in a Save dialog when that fails, starts the viewer and asks whether to keep the file;
 * the settings can leave out the last two steps. Expected file contents come from composing a
 * second report from the same state.
 */
#include "base/FileSystem.h"
#include "report/ReportFile.h"

#include "ReportTestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rigwell::test {
namespace {

using Lines = std::vector<std::string>;
using ::testing::ElementsAreArray;

namespace fs = std::filesystem;

// Works on a real folder named after the running test, so that different tests do not disturb each
// other's files. SetUp() stores one shutdown record, which gives each report a known section of
// three lines: heading, value and blank.
class ApplicationFileReportTest : public ReportTest {
protected:
    fs::path folder;

    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("rigwell-report-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The trailing slash matters, as the directory is later compared as text.
        location.directory = folder.string() + "/";
        location.fileName = "site.cfg";
        // Not created on disk; it serves as the folder that the Save dialog is expected to start
        // in.
        settings.programFolder = (folder / "program").string() + "/";
        put(recordtype::kShutdown, 0, ShutdownImage{24, 2, 1, 0});
    }

    void TearDown() override { fs::remove_all(folder); }

    // The path expected for site.cfg. It does not follow later changes to location.
    std::string reportPath() const { return (folder / "site.txt").string(); }

    // Reads in binary so that the CR LF line ends can be compared as written. A missing file gives
    // an empty string.
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ApplicationFileReportTest, HeaderWithAndWithoutFileName)
{
    location.directory = "/data/";
    // Five header lines and the three of the shutdown record.
    EXPECT_EQ(allLines().size(), 8U);
    auto lines = allLines();
    EXPECT_THAT(Lines(lines.begin(), lines.begin() + 5),
                ElementsAreArray(Lines{"APPLICATION FILE REPORT", "", "File: /data/site.cfg",
                                       "Report created: March 05, 2024 02:07PM", ""}));
    // Without a name the File line goes, even though the directory is still set, and the header
    // shrinks from five lines to four.
    location.fileName.clear();
    lines = allLines();
    EXPECT_THAT(Lines(lines.begin(), lines.begin() + 4),
                ElementsAreArray(Lines{"APPLICATION FILE REPORT", "", "Report created: March 05, 2024 02:07PM", ""}));
}

TEST_F(ApplicationFileReportTest, BusyRecordSetGivesOnlyTheHeader)
{
    file.setBusy(true);
    // The shutdown record is still stored, so a report that ignored the busy state would have
    // eight lines.
    EXPECT_EQ(allLines().size(), 5U);
}

TEST_F(ApplicationFileReportTest, PresentRecordThatCannotBeReadIsLeftOut)
{
    // Marked as present with no contents stored, for a single record and for one instance of a
    // repeated one. Neither may leave a heading behind.
    ASSERT_TRUE(file.setPresence(recordtype::kWaas, 0, true));
    ASSERT_TRUE(file.setPresence(recordtype::kOutputMessage, 3, true));
    EXPECT_THAT(body(), ElementsAreArray(Lines{"SHUTDOWN RECEIVER RECORD:", "Enabled: Yes", ""}));
}

// The records are stored mostly from last to first, and the shutdown record from SetUp() before
// them, yet it must come seventeenth of the 26 headings. Storage order therefore cannot pass for
// report order.
TEST_F(ApplicationFileReportTest, SectionsFollowTheReportOrder)
{
    ASSERT_TRUE(file.setPresence(recordtype::kFileControl, 0, true));
    ASSERT_TRUE(file.setPresence(recordtype::kFileStorage, 0, true));  // the initial record
    put(recordtype::kPositionMode, 0, PositionModeImage{40, 6});
    put(recordtype::kTestMode, 0, TestModeImage{23, 2});
    put(recordtype::kWaas, 0, WaasImage{22, 24});
    put(recordtype::kReceiverMode, 0, ReceiverModeImage{38, 10});
    put(recordtype::kCustomAntennaModel, 0, CustomAntennaModelImage{35, 107, 1});
    put(recordtype::kCmrInput, 0, CmrInputImage{25, 3});
    put(recordtype::kRtcmInput, 0, RtcmInputImage{16, 6});
    put(recordtype::kRtkNetwork, 0, RtkNetworkImage{30, 7});
    put(recordtype::kTimedActivation, 0, TimedActivationImage{14, 8, 0, 100, 1, 1});
    put(recordtype::kStaticKinematic, 0, StaticKinematicImage{10, 1});
    put(recordtype::kDeviceControl, 0, DeviceControlImage{9, 13, 3});
    put(recordtype::kAntenna, 0, AntennaImage{8, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255});
    put(recordtype::kNmeaHeadingAdjustment, 0, NmeaHeadingAdjustmentImage{26, 5});
    put(recordtype::kOutputMessage, 0, OutputMessageImage{7, 8});
    put(recordtype::kGlonassSvEnable, 0, GlonassSvEnableImage{55, 24});
    put(recordtype::kSvEnable, 0, SvEnableImage{6, 56});
    put(recordtype::kDataLogging, 0, DataLoggingImage{5, 18});
    put(recordtype::kOperationalAlarms, 0, OperationalAlarmsImage{4, 2});
    // Reference node and serial port records have writers of their own, and their presence is set
    // in a separate call.
    ASSERT_TRUE(file.writeReferenceNode(0, ReferenceNodeImage{3, 2, 1}, false));
    ASSERT_TRUE(file.setPresence(recordtype::kReferenceNode, 0, true));
    ASSERT_TRUE(file.writePrimary(0, SerialPortImage{2, 6}));
    ASSERT_TRUE(file.setPresence(recordtype::kSerialPort, 0, true));
    put(recordtype::kGeneralControls, 0, GeneralControlsImage{1, 21});
    std::vector<std::uint8_t> block = {1};
    coordinateSystems.texts[block] = "CS";
    ASSERT_TRUE(file.writeCoordinateSystem(15, ApplicationFile::makeCoordinateSystemHeader(15, 1), block));
    ASSERT_TRUE(file.setPresence(15, 0, true));
    // A type without a section of its own still gets a heading, at the very end.
    ASSERT_TRUE(file.raw().storeUnknown(0, std::vector<std::uint8_t>{201, 0}));
    ASSERT_TRUE(file.setUnknownPresence(0, true));

    Lines headings;
    Lines lines = body();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A heading is the first line or one that follows a blank line. This relies on sections
        // ending with a blank and having none inside; an inner blank would make the next line look
        // like a heading.
        if (i == 0 || lines[i - 1].empty())
            headings.push_back(lines[i]);
    }
    EXPECT_THAT(headings, ElementsAreArray(Lines{
                              "FILE CONTROL INFORMATION:", "FILE STORAGE RECORD:", "GENERAL CONTROLS RECORD:",
                              "SERIAL PORT RECORD:", "REFERENCE NODE RECORD:", "OPERATIONAL ALARMS RECORD:",
                              "DATA LOGGING RECORD:", "GPS SV ENABLE/DISABLE RECORD:",
                              "GLONASS SV ENABLE/DISABLE RECORD:", "OUTPUT MESSAGE RECORD:",
                              "NMEA Heading Adjustment RECORD:", "ANTENNA RECORD:", "DEVICE CONTROL RECORD:",
                              "STATIC/KINEMATIC RECORD:", "COORDINATE SYSTEM INFORMATION:",
                              "TIMED ACTIVATION RECORD:", "SHUTDOWN RECEIVER RECORD:", "RTK NETWORK RECORD:",
                              "RTCM INPUT RECORD:", "CMR INPUT RECORD:", "CUSTOM ANTENNA MODEL RECORD:",
                              "Receiver Mode RECORD:", "WAAS RECORD:", "TEST MODE RECORD:", "POSITION MODE RECORD:",
                              "Unknown RECORD:",
                          }));
}

TEST_F(ApplicationFileReportTest, ReportStopsAtFourHundredLines)
{
    // Fills every output message instance, so that the sections together run past the limit.
    for (int i = 0; i < ApplicationFile::kOutputMessageInstances; ++i)
        put(recordtype::kOutputMessage, i, OutputMessageImage{7, 8, 4, 0, 4, 0, 0xFF});
    auto report = makeReport();
    const auto& lines = report.compose();
    ASSERT_EQ(lines.lines().size(), 400U);
    // The last line break is the last character, so the cut falls after a whole line and not
    // inside one.
    EXPECT_EQ(lines.text().size() - lines.text().find_last_of('\n'), 1U);
    // The limit also holds for lines added after composing: this one is dropped without an error.
    report.addLine("more");
    EXPECT_EQ(lines.lines().size(), 400U);
}

TEST_F(ApplicationFileReportTest, FileNamesBesideTheApplicationFile)
{
    // The last extension alone is replaced, so a.b.cfg becomes a.b.txt. A missing slash is added,
    // but an empty directory gets none, which would turn untitled.txt into a path at the root.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/data/", "site.cfg", "/data/site.txt"},
        {"/data", "site.cfg", "/data/site.txt"},
        {"/data/", "a.b.cfg", "/data/a.b.txt"},
        {"/data/", "noext", "/data/noext.txt"},
        {"/data/", "", "/data/untitled.txt"},
        {"", "", "untitled.txt"},
    };
    for (auto [dir, name, path] : cases) {
        FileLocation where;
        where.directory = dir;
        where.fileName = name;
        EXPECT_EQ(ReportFile::reportPath(where), path) << dir << name;
    }
}

TEST_F(ApplicationFileReportTest, RunWritesViewsAndKeepsTheFile)
{
    auto outcome = makeReport().run();
    ASSERT_EQ(outcome.path, reportPath());
    EXPECT_EQ(contents(reportPath()), makeReport().compose().text());
    // The second CR LF is the blank line that closes the last section.
    EXPECT_TRUE(contents(reportPath()).ends_with("Enabled: Yes\r\n\r\n"));
    EXPECT_THAT(viewer.started, ElementsAreArray(Lines{reportPath()}));
    // The question is asked after a successful viewer start. No answer is scripted here, and the
    // file stays.
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].text, "Do you want to retain this file (" + reportPath() + ") on your hard disk?");
    EXPECT_EQ(dialogs.shown[0].caption, "Report retention");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(fs::exists(reportPath()));
}

TEST_F(ApplicationFileReportTest, AnsweringNoDeletesTheReport)
{
    // The viewer has already been started when the answer comes, so both flags end up true.
    dialogs.answers.push_back(MessageAnswer::No);
    auto outcome = makeReport().run();
    EXPECT_TRUE(outcome.viewerStarted);
    EXPECT_TRUE(outcome.deleted);
    EXPECT_FALSE(fs::exists(reportPath()));
}

TEST_F(ApplicationFileReportTest, ReportOnlyOptions)
{
    // The first two members are the settings put in, the other two what must follow from them.
    struct Case {
        bool reportOnly;
        bool noViewer;
        bool viewerStarted;
        bool asked;
    };
    // reportOnly drops the question, and noViewer counts only together with it: in the last row
    // noViewer is set alone and the viewer still starts.
    const Case cases[] = {
        {true, true, false, false},
        {true, false, true, false},
        {false, true, true, true},
    };
    for (const auto& c : cases) {
        settings.reportOnly = c.reportOnly;
        settings.noViewer = c.noViewer;
        // The viewer and the dialogs keep their records from one pass to the next, so both are
        // emptied before each run.
        viewer.started.clear();
        dialogs.shown.clear();
        auto outcome = makeReport().run();
        EXPECT_TRUE(outcome.path.has_value());
        EXPECT_TRUE(fs::exists(reportPath()));
        EXPECT_EQ(viewer.started.size(), c.viewerStarted ? 1U : 0U) << c.reportOnly << c.noViewer;
        EXPECT_EQ(dialogs.shown.size(), c.asked ? 1U : 0U) << c.reportOnly << c.noViewer;
    }
}

// When the viewer does not start, its warning takes the place of the question and the report stays
// on disk, since the user has not been able to read it.
TEST_F(ApplicationFileReportTest, ViewerFailureTexts)
{
    const std::pair<ViewerStart, const char*> cases[] = {
        {ViewerStart::OutOfMemory, "Out of memory"},
        {ViewerStart::FileNotFound, "File not found"},
        {ViewerStart::PathNotFound, "Path not found"},
        {ViewerStart::NotEnoughMemory, "Not enough memory for Text View. Quit one or more applications."},
        {ViewerStart::OtherFailure, "WinExec Error"},
    };
    for (auto [result, text] : cases) {
        viewer.result = result;
        dialogs.shown.clear();
        auto outcome = makeReport().run();
        EXPECT_FALSE(outcome.viewerStarted);
        ASSERT_EQ(dialogs.shown.size(), 1U);  // no retention question
        EXPECT_EQ(dialogs.shown[0].text, text);
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(fs::exists(reportPath()));
    }
}

TEST_F(ApplicationFileReportTest, UnwritableFolderOffersASaveDialog)
{
    // This folder is not created, so writing the report there fails.
    location.directory = (folder / "missing").string() + "/";
    // An empty path stands for a cancelled dialog: the run ends without a path, a viewer or a
    // message.
    dialogs.paths.push_back(std::nullopt);
    auto outcome = makeReport().run();
    EXPECT_FALSE(outcome.path.has_value());
    EXPECT_TRUE(viewer.started.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(dialogs.fileDialogs.size(), 1U);
    // Used before the next run() only, because another dialog adds to this list and may move its
    // elements.
    const auto& request = dialogs.fileDialogs[0];
    EXPECT_TRUE(request.save);
    // The dialog starts in the program's folder and not in the one that has just failed, but keeps
    // the report's own name.
    EXPECT_EQ(request.request.directory, settings.programFolder);
    EXPECT_EQ(request.request.fileName, "site.txt");
    EXPECT_EQ(request.request.filter, "Text Files (*.txt)||");
    EXPECT_EQ(request.request.defaultExtension, "txt");
    EXPECT_TRUE(request.request.hideReadOnly);
    EXPECT_TRUE(request.request.pathMustExist);

    std::string chosen = (folder / "elsewhere.txt").string();
    dialogs.paths.push_back(chosen);
    dialogs.answers.push_back(MessageAnswer::Yes);
    outcome = makeReport().run();
    EXPECT_EQ(outcome.path, chosen);
    EXPECT_TRUE(fs::exists(chosen));
    // The run moved the location to the folder of the chosen file, so the unwritable folder has to
    // be set again before the next part.
    EXPECT_EQ(location.directory, folder.string() + "/");
    EXPECT_THAT(viewer.started, ElementsAreArray(Lines{chosen}));

    // A chosen file that cannot be written either: nothing more happens.
    location.directory = (folder / "missing").string() + "/";
    dialogs.paths.push_back((folder / "missing" / "again.txt").string());
    viewer.started.clear();
    EXPECT_FALSE(makeReport().run().path.has_value());
    EXPECT_TRUE(viewer.started.empty());
}

TEST_F(ApplicationFileReportTest, ApplicationFileNamedTxtIsNeverReplacedByItsReport)
{
    // Changing the extension now gives the application file's own path, so writing the report
    // there would destroy it.
    location.fileName = "site.txt";
    {
        std::ofstream(reportPath(), std::ios::binary) << "CFG";
    }
    // The clash is handled like a folder that cannot be written: the Save dialog opens, and
    // cancelling it ends the run.
    dialogs.paths.push_back(std::nullopt);
    EXPECT_FALSE(makeReport().run().path.has_value());
    EXPECT_EQ(contents(reportPath()), "CFG");
    ASSERT_EQ(dialogs.fileDialogs.size(), 1U);
    EXPECT_EQ(dialogs.fileDialogs[0].request.fileName, "site.txt");

    // Choosing the application file in the Save dialog does not replace it either.
    dialogs.paths.push_back(reportPath());
    // The chosen path is checked again, not just the first one. No second message or viewer start
    // follows.
    EXPECT_FALSE(makeReport().run().path.has_value());
    EXPECT_EQ(contents(reportPath()), "CFG");
    EXPECT_TRUE(viewer.started.empty());
}

TEST_F(ApplicationFileReportTest, ReportReplacesAnEarlierOneInOneStep)
{
    {
        // The inner block closes this stream, so the long text is on disk before the run replaces
        // it.
        std::ofstream old(reportPath(), std::ios::binary);
        old << "an earlier report that is longer than the new one will be, so no tail may remain\r\n";
        for (int i = 0; i < 200; ++i)
            old << "filler line " << i << "\r\n";
    }
    auto outcome = makeReport().run();
    ASSERT_EQ(outcome.path, reportPath());
    EXPECT_EQ(contents(reportPath()), makeReport().compose().text());
    // Nothing with the working suffix may stay beside the finished report.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".rigwell-tmp")) << entry.path();
}

TEST_F(ApplicationFileReportTest, ReportGoesThroughTheFileSystemWhenOneIsGiven)
{
    // The program passes its file system, which replaces files in one step; a refusal there is a
    // report file that cannot be created, so the Save dialog is offered.
    class RecordingFiles : public FileSystem {
    public:
        // One entry for each attempt, as path, colon and contents, so that a single comparison
        // covers both.
        std::vector<std::string> written;
        bool refuse = false;
        // This and the other overrides that return nothing are here to complete the interface; the
        // test rests on replaceFile().
        std::optional<std::vector<std::uint8_t>> readPrefix(const std::string&, std::size_t) override { return {}; }
        std::optional<LocalDateTime> creationStamp(const std::string&) override { return {}; }
        bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override
        {
            // Recorded before the answer is given, so a refused attempt is counted too.
            written.push_back(path + ":" + std::string(bytes.begin(), bytes.end()));
            return !refuse;
        }
        bool removeFile(const std::string&) override { return false; }
    } recording;
    // From here on reports write through this object. It is local to the test, so no report may be
    // made after the test body ends.
    files = &recording;
    auto outcome = makeReport().run();
    ASSERT_EQ(outcome.path, reportPath());
    ASSERT_EQ(recording.written.size(), 1U);
    EXPECT_EQ(recording.written[0], reportPath() + ":" + makeReport().compose().text());
    // The recorder writes nothing to disk, so a file here would mean that the report had gone
    // around it.
    EXPECT_FALSE(fs::exists(reportPath()));

    recording.refuse = true;
    recording.written.clear();
    dialogs.shown.clear();
    EXPECT_FALSE(makeReport().run().path);
    // One attempt and no retry at the same path. No path is scripted for the dialog, so nothing is
    // written after it.
    EXPECT_EQ(recording.written.size(), 1U);
    ASSERT_EQ(dialogs.fileDialogs.size(), 1U);
    EXPECT_TRUE(dialogs.fileDialogs[0].save);
}

}  // namespace
}  // namespace rigwell::test

#include "AppFileBytes.h"
#include "ExampleFiles.h"
#include "MemoryFileSystem.h"
#include "ScriptedDialogs.h"

#include "appfile/FileFlows.h"
#include "receivers/ReceiverIdentity.h"

#include <gtest/gtest.h>

#include <map>

namespace rigwell {
namespace {

using test::Bytes;
using test::fileOf;
using test::MemoryFileSystem;
using test::payloadOf;
using test::rec;
namespace rt = recordtype;

// Only the files given a creation time have one.
struct InMemoryFileSystem : MemoryFileSystem {
    // Passing no default time leaves a file without a creation time unless put() records one,
    // which lets a test reach the fallback to the current time.
    InMemoryFileSystem() : MemoryFileSystem(std::nullopt) {}
};

// The two times differ in every field from year to minute, so the bytes of a stored record show
// which one was used.
const LocalDateTime kNow{2025, 3, 4, 5, 6, 7};
const LocalDateTime kCreated{2023, 11, 12, 13, 14, 0};

// Builds a File Storage record with 13 data bytes: eight for the name, padded with zeros or cut,
// then the date and time. The date is 2 January 2021, since 121 counts from 1900, and hour and
// minute stay 0.
Bytes storage(const char* name)
{
    Bytes data(13, 0);
    for (std::size_t i = 0; name[i] != 0 && i < 8; ++i)
        data[i] = static_cast<std::uint8_t>(name[i]);
    data[8] = 121;
    data[9] = 1;
    data[10] = 2;
    return rec(0, data);
}

class FileFlowsTest : public ::testing::Test {
protected:
    ApplicationFile file{[] { return kNow; }};
    test::ScriptedDialogs dialogs;
    Container container{file, dialogs};
    InMemoryFileSystem disk;
    OpenFlowOptions options;
    ReceiverIdentity identity;
    FileFlows flows{file, container, dialogs, disk, options, identity};
    FileLocation location;  // the window's

    // Wraps the payload as a complete file and gives it a creation time. Tests that need damaged
    // bytes or no time work on the disk maps directly.
    void put(const std::string& path, const Bytes& payload)
    {
        disk.files[path] = fileOf(payload);
        disk.created[path] = kCreated;
    }
};

// Each rejected image differs from the accepted one in a single respect: a length of four bytes, a
// wrong byte 2, or a wrong byte 4.
TEST(FileFlowsQuickCheck, NeedsFiveBytesWithStxAndPageType)
{
    EXPECT_TRUE(FileFlows::quickCheck(Bytes{9, 0, 0x02, 0x00, 0x64}));
    EXPECT_FALSE(FileFlows::quickCheck(Bytes{9, 0, 0x02, 0x00}));
    EXPECT_FALSE(FileFlows::quickCheck(Bytes{9, 0, 0x03, 0x00, 0x64}));
    EXPECT_FALSE(FileFlows::quickCheck(Bytes{9, 0, 0x02, 0x00, 0x67}));
}

TEST_F(FileFlowsTest, OpensTheCommandLineFileOnceAndDerivesTheStoredNameFromIt)
{
    put("/data/site/roverconfig.v2.cfg", payloadOf({3, 0, 1, 0}, {rec(10, {1})}));
    options.inputFile = "/data/site/roverconfig.v2.cfg";
    ASSERT_TRUE(flows.open(location));
    EXPECT_TRUE(flows.inputFileUsed());
    EXPECT_EQ(location.directory, "/data/site/");
    EXPECT_EQ(location.fileName, "roverconfig.v2.cfg");
    EXPECT_TRUE(location.hasFileName);
    EXPECT_TRUE(file.isPresent(rt::kStaticKinematic));

    // The file carries no File Storage record: the derived one is held but not part of the file.
    EXPECT_EQ(file.storedName(), "rovercon");
    EXPECT_FALSE(file.isPresent(rt::kFileStorage));
    FileStorageImage fs{};
    ASSERT_TRUE(file.readFileStorage(fs));
    EXPECT_EQ((Bytes{fs[10], fs[11], fs[12], fs[13], fs[14]}), (Bytes{123, 11, 12, 13, 14}));
    EXPECT_FALSE(file.isModified());
    EXPECT_TRUE(dialogs.shown.empty());

    // Used once: the next open asks.
    EXPECT_FALSE(flows.open(location));
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const auto& request = dialogs.fileDialogs[0].request;
    EXPECT_FALSE(dialogs.fileDialogs[0].save);
    EXPECT_EQ(request.filter, "App Files (*.cfg)|*.cfg|All Files (*.*)|*.*||");
    EXPECT_EQ(request.defaultExtension, "cfg");
    EXPECT_EQ(request.directory, "/data/site/");
    EXPECT_TRUE(request.fileMustExist);

    // The input file is opened once: the next open asks for a file.
    const auto asked = dialogs.fileDialogs.size();
    dialogs.paths = {std::nullopt};
    EXPECT_FALSE(flows.open(location));
    EXPECT_EQ(dialogs.fileDialogs.size(), asked + 1);
}

TEST_F(FileFlowsTest, FileStorageRecordOfTheFileReplacesTheDerivedOne)
{
    put("/d/x.cfg", payloadOf({3, 0, 1, 0}, {storage("power_up")}));
    options.openCfgFile = true;
    options.cfgFile = "/d/x.cfg";
    ASSERT_TRUE(flows.open(location));
    EXPECT_EQ(file.storedName(), "power_up");
    EXPECT_TRUE(file.isPresent(rt::kFileStorage));
}

TEST_F(FileFlowsTest, WithoutTheFilesTimeTheCurrentTimeIsUsedAndTheFileIsModified)
{
    put("/d/x.cfg", payloadOf({3, 0, 1, 0}, {}));
    disk.created.clear();
    ASSERT_TRUE(flows.openPath("/d/x.cfg", location));
    FileStorageImage fs{};
    ASSERT_TRUE(file.readFileStorage(fs));
    EXPECT_EQ(fs[10], 125);
    EXPECT_EQ(fs[14], 6);
    EXPECT_TRUE(file.isModified());
}

TEST_F(FileFlowsTest, MissingAndInvalidFilesFailWithTheirMessages)
{
    disk.files["/d/short.cfg"] = Bytes{1, 0, 2};
    disk.files["/d/text.cfg"] = Bytes{'h', 'e', 'l', 'l', 'o', '\n'};
    Bytes broken = fileOf(payloadOf({3, 0, 1, 0}, {}));
    broken[broken.size() - 2] ^= 0xFF;
    disk.files["/d/broken.cfg"] = broken;
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"/d/missing.cfg", "Unable to open \"/d/missing.cfg\"."},
        {"/d/short.cfg", "\"/d/short.cfg\" is not a valid application file."},
        {"/d/text.cfg", "\"/d/text.cfg\" is not a valid application file."},
        {"/d/broken.cfg", "\"/d/broken.cfg\" is not a valid application file."},
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        EXPECT_FALSE(flows.openPath(c.path, location));
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.path;
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].caption, "Rigwell");
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    }
}

TEST_F(FileFlowsTest, OlderVersionAsksBeforeUpdating)
{
    put("/d/old.cfg", payloadOf({2, 0, 1, 0}, {storage("oldfile")}));
    dialogs.answers = {MessageAnswer::No};
    EXPECT_FALSE(flows.openPath("/d/old.cfg", location));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Application file \"oldfile\" was created using the Application File Interface version 2.00.\n"
              "Editing the file will update it to version 3.00 and cause unsupported records to be discarded.\n"
              "\nDo you want to continue?");
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::None);

    dialogs.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(flows.openPath("/d/old.cfg", location));
    FileControlImage fc{};
    ASSERT_TRUE(file.readFileControl(fc));
    EXPECT_EQ(fc[0], 3);
    EXPECT_TRUE(file.isModified());
    EXPECT_TRUE(file.isPresent(rt::kFileStorage));
}

TEST_F(FileFlowsTest, ReceiversOwnFilesAreUpdatedSilently)
{
    for (const char* name : {"defaults", "current"}) {
        put("/d/own.cfg", payloadOf({2, 0, 1, 0}, {storage(name)}));
        dialogs.shown.clear();
        ASSERT_TRUE(flows.openPath("/d/own.cfg", location)) << name;
        EXPECT_TRUE(dialogs.shown.empty()) << name;
        EXPECT_FALSE(file.isModified()) << name;
        FileControlImage fc{};
        ASSERT_TRUE(file.readFileControl(fc));
        EXPECT_EQ(fc[0], 3);
    }
}

TEST_F(FileFlowsTest, ApplyOnlyDropsTheFileStorageRecordAndForcesImmediateUse)
{
    put("/d/a.cfg", payloadOf({3, 0, 0, 0}, {storage("stored"), rec(10, {1})}));
    options.applyOnly = true;
    ASSERT_TRUE(flows.openPath("/d/a.cfg", location));
    EXPECT_FALSE(file.isPresent(rt::kFileStorage));
    EXPECT_TRUE(file.isPresent(rt::kStaticKinematic));
    FileControlImage fc{};
    ASSERT_TRUE(file.readFileControl(fc));
    EXPECT_EQ(fc[2], 1);
    EXPECT_FALSE(file.isModified());
}

TEST_F(FileFlowsTest, ReceiversWithoutApplicationFilesRefuseTheFile)
{
    put("/d/a.cfg", payloadOf({3, 0, 1, 0}, {}));
    struct Case {
        const char* product;
        const char* firmware;
        bool identified;
        bool opens;
    };
    const Case cases[] = {
        {"W1", "1.00 01/01/99", true, false},
        {"K50", "2.20 01/01/99", true, false},
        {"K50", "2.21 01/01/99", true, true},
        {"W1", "1.00 01/01/99", false, true},  // nothing identified
    };
    for (const auto& c : cases) {
        identity.setProduct(c.product);
        identity.setFirmwareText(c.firmware);
        identity.identified = c.identified;
        dialogs.shown.clear();
        EXPECT_EQ(flows.openPath("/d/a.cfg", location), c.opens) << c.product << " " << c.firmware;
        if (!c.opens) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, "Unsupported file type.");
        }
    }
}

TEST_F(FileFlowsTest, SaveAsksForANameThenWritesTheWholeFileAtomically)
{
    test::fillEveryRecordType(file);
    dialogs.paths = {std::string("/out/anyfile")};
    ASSERT_TRUE(flows.save(location, false));
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const auto& request = dialogs.fileDialogs[0].request;
    EXPECT_TRUE(dialogs.fileDialogs[0].save);
    EXPECT_EQ(request.fileName, "anyrecv");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(location.directory, "/out/");
    EXPECT_EQ(location.fileName, "anyfile.cfg");
    EXPECT_TRUE(location.hasFileName);
    EXPECT_FALSE(file.isModified());

    ApplicationFile other{[] { return kNow; }};
    Container reader(other, dialogs);
    ASSERT_TRUE(disk.files.count("/out/anyfile.cfg"));
    EXPECT_TRUE(reader.readImage(disk.files["/out/anyfile.cfg"]));
    EXPECT_EQ(other.storedName(), "anyrecv");

    // With a name, no dialog; a failed write keeps the file modified and says so.
    file.setModified(true);
    disk.failWrites = true;
    dialogs.shown.clear();
    EXPECT_FALSE(flows.save(location, false));
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_TRUE(file.isModified());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Unable to save \"/out/anyfile.cfg\"."}));

    // A forced dialog that is cancelled saves nothing.
    disk.failWrites = false;
    disk.files.clear();
    EXPECT_FALSE(flows.save(location, true));
    EXPECT_EQ(dialogs.fileDialogs.size(), 2u);
    EXPECT_TRUE(disk.files.empty());
}

TEST_F(FileFlowsTest, SaveOfAFileTooLargeToReadBackFailsAndKeepsTheOldFile)
{
    const Bytes old = fileOf(payloadOf({3, 0, 1, 0}, {storage("keep")}));
    disk.files["/d/big.cfg"] = old;
    location.takePath("/d/big.cfg");
    location.hasFileName = true;
    // Two 16500-byte coordinate system blocks: a payload no reader takes.
    for (RecordType type : {rt::kCoordinateSystem, rt::kOriginalCoordinateSystem}) {
        ASSERT_TRUE(file.writeCoordinateSystem(type, ApplicationFile::makeCoordinateSystemHeader(type, 16500),
                                               Bytes(16500, 0x5A)));
        ASSERT_TRUE(file.setPresence(type, 0, true));
    }
    dialogs.shown.clear();
    EXPECT_FALSE(flows.save(location, false));
    EXPECT_EQ(disk.files["/d/big.cfg"], old);
    EXPECT_EQ(disk.files.size(), 1u);
    EXPECT_TRUE(file.isModified());
    // The user learns that nothing was saved, and why.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].text.rfind("The application file is too large to be saved: its records take ", 0), 0u)
        << dialogs.shown[0].text;
    EXPECT_NE(dialogs.shown[0].text.find("holds at most 31928."), std::string::npos) << dialogs.shown[0].text;
}

TEST_F(FileFlowsTest, SaveOverAReadOnlyFileAsksFirst)
{
    const Bytes old = fileOf(payloadOf({3, 0, 1, 0}, {storage("keep")}));
    disk.files["/d/guarded.cfg"] = old;
    disk.readOnly = {"/d/guarded.cfg"};
    location.takePath("/d/guarded.cfg");
    location.hasFileName = true;
    file.setModified(true);

    dialogs.answers = {MessageAnswer::No};
    EXPECT_FALSE(flows.save(location, false));
    EXPECT_EQ(disk.files["/d/guarded.cfg"], old);
    EXPECT_TRUE(file.isModified());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The file is read-only. Replace it?");
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].defaultAnswer, MessageAnswer::No);  // nobody to ask: the file stays

    dialogs.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(flows.save(location, false));
    EXPECT_NE(disk.files["/d/guarded.cfg"], old);
    EXPECT_FALSE(file.isModified());
}

TEST_F(FileFlowsTest, SaveChangesPrompt)
{
    location.takePath("/d/work.cfg");
    location.hasFileName = true;
    struct Case {
        MessageAnswer answer;
        bool failWrite;
        FileFlows::PromptAnswer expected;
        bool saved;
    };
    const Case cases[] = {
        {MessageAnswer::Yes, false, FileFlows::PromptAnswer::GoOn, true},
        {MessageAnswer::Yes, true, FileFlows::PromptAnswer::Stay, false},
        {MessageAnswer::No, false, FileFlows::PromptAnswer::GoOn, false},
        {MessageAnswer::Cancel, false, FileFlows::PromptAnswer::Stay, false},
    };
    for (const auto& c : cases) {
        disk.files.clear();
        disk.failWrites = c.failWrite;
        dialogs.shown.clear();
        file.setModified(true);
        dialogs.answers = {c.answer};
        EXPECT_EQ(flows.promptSaveChanges(location), c.expected);
        // A Yes whose save fails says so after the question.
        ASSERT_EQ(dialogs.shown.size(), c.failWrite ? 2u : 1u);
        if (c.failWrite) {
            EXPECT_EQ(dialogs.shown[1].text, "Unable to save \"/d/work.cfg\".");
        }
        EXPECT_EQ(dialogs.shown[0].text, "Application file \"work.cfg\" has been modified.\n\nDo you want to save the changes?");
        EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Question);
        EXPECT_EQ(disk.files.count("/d/work.cfg") == 1, c.saved);
    }

    // Unmodified: nothing to ask.
    dialogs.shown.clear();
    file.setModified(false);
    EXPECT_EQ(flows.promptSaveChanges(location), FileFlows::PromptAnswer::GoOn);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FileFlowsTest, SaveChangesPromptForANewFile)
{
    file.setModified(true);
    dialogs.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(flows.promptSaveChanges(location), FileFlows::PromptAnswer::Stay);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Would you like to save this application file?");
}

// A save that fails leaves the location as it was; one that succeeds names the chosen file.
TEST_F(FileFlowsTest, TheLocationChangesOnlyWithASuccessfulSave)
{
    location.takePath("/d/work.cfg");
    disk.failWrites = true;
    dialogs.paths = {std::string("/elsewhere/other")};
    EXPECT_FALSE(flows.save(location, true));
    EXPECT_EQ(location.path(), "/d/work.cfg");
    EXPECT_FALSE(location.hasFileName);

    disk.failWrites = false;
    dialogs.paths = {std::string("/elsewhere/other")};
    ASSERT_TRUE(flows.save(location, true));
    EXPECT_EQ(location.path(), "/elsewhere/other.cfg");
    EXPECT_TRUE(location.hasFileName);
}

}  // namespace
}  // namespace rigwell

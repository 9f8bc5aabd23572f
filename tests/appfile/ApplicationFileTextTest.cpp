/*
 * Exercises the text form of an application file: a file is exported to a TextNode tree, the tree
 * is often edited, and importFile puts it into a fresh file and reports refusals and warnings. The
 * helpers hand out pointers and references into the tree, so a test changes a document in place
 * and must look a record up again after adding or erasing records. Two tables of edits drive two
 * parameterized suites, one expecting a refusal and the other a warning with the value kept. The
 * remaining tests compare written bytes, named values, differences and hex directly.
 */
#include "appfile/ApplicationFileText.h"
#include "appfile/Container.h"

#include "ExampleFiles.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace rigwell {
namespace {

using test::exampleTime;

// Given to each file here as its time source, so that two files filled in one test do not differ
// by the moment they were made.
LocalDateTime fixedTime() { return exampleTime(); }

// Gives the bytes of the file on disk, with the length in front. A refused write comes back as an
// empty vector.
std::vector<std::uint8_t> written(ApplicationFile& file)
{
    test::ScriptedDialogs dialogs;
    Container container(file, dialogs);
    auto image = container.writeFileImage();
    return image ? *image : std::vector<std::uint8_t>{};
}

// Fills a fresh file and exports it. No antenna library is passed, so the measurement method comes
// out as a number.
TextNode exported(const std::function<void(ApplicationFile&)>& fill)
{
    ApplicationFile file(fixedTime);
    fill(file);
    return ApplicationFileText::exportFile(file);
}

// Finds the first record that matches and returns a pointer into the document, or null. A record
// without an "instance" key matches whatever instance is asked for, and an empty part matches both
// parts of a serial port. Most callers dereference the result at once, so the record has to exist;
// the pointer is stale once the records list grows or shrinks.
TextNode* recordOf(TextNode& doc, int type, int instance = 0, const std::string& part = "")
{
    // The document itself is not const, so writing through the result of the const lookup is
    // allowed.
    TextNode* records = const_cast<TextNode*>(doc.find("records"));
    for (TextNode& r : records->items) {
        const TextNode* t = r.find("type");
        const TextNode* i = r.find("instance");
        const TextNode* p = r.find("part");
        // Reads "type" without a null check, so each record in the list must carry that key.
        if (t->integer == type && (i == nullptr || i->integer == instance) && (part.empty() || (p && p->string == part)))
            return &r;
    }
    return nullptr;
}

// Returns the value under the key and adds an empty one when the key is absent. Assigning to the
// result therefore replaces or inserts, which is how the "colour" case plants a field the record
// does not have. A misspelt key in a test is likewise added, not reported.
TextNode& member(TextNode& object, const std::string& key)
{
    // keys and items are parallel lists: the value of keys[i] is items[i].
    for (std::size_t i = 0; i < object.keys.size(); ++i)
        if (object.keys[i] == key)
            return object.items[i];
    return object.add(key, {});
}

// Appends an unknown record as export writes one: type, name, the instance where given, length, data.
void pushUnknownRecord(TextNode& doc, int type, std::optional<int> instance, int length, const std::string& data)
{
    TextNode r = TextNode::object();
    r.add("type", TextNode::ofInteger(type));
    r.add("record", TextNode::ofString("unknown record"));
    // Without an instance the key is left out altogether; the refusal for such a record still
    // calls it instance 0.
    if (instance)
        r.add("instance", TextNode::ofInteger(*instance));
    // The length is taken as given and not computed from the data, so that a case can make the two
    // disagree, as 3 against "01 02".
    r.add("length", TextNode::ofInteger(length));
    r.add("data", TextNode::ofString(data));
    member(doc, "records").push(r);
}

// Reaches a field for reading or overwriting. The record must exist, while a missing field is
// created by member().
TextNode& fieldOf(TextNode& doc, int type, const std::string& name, int instance = 0, const std::string& part = "")
{
    return member(member(*recordOf(doc, type, instance, part), "fields"), name);
}

void removeMember(TextNode& object, const std::string& key)
{
    for (std::size_t i = 0; i < object.keys.size(); ++i) {
        if (object.keys[i] == key) {
            // The key and its value must go together, or each later key would be paired with its
            // neighbour's value.
            object.keys.erase(object.keys.begin() + static_cast<std::ptrdiff_t>(i));
            object.items.erase(object.items.begin() + static_cast<std::ptrdiff_t>(i));
            // Stops here because the erase has moved the later entries down; a key that is absent
            // leaves the object as it was.
            return;
        }
    }
}

// Export and import give back the same bytes, also for values that only raw bytes can carry.
TEST(ApplicationFileTextTest, RoundTripKeepsEveryByte)
{
    ApplicationFile original(fixedTime);
    test::fillEveryRecordType(original);
    GeneralControlsImage general{};
    ASSERT_TRUE(original.readGeneralControls(general));
    // A NaN has no decimal number to stand for it, so the text must carry this field by its bytes.
    RecordCatalog::setReal(FieldId::GeneralFirstFloat, general, std::nan(""));
    general[22] = 0x5A;  // a byte no field covers
    original.writeRecord(recordtype::kGeneralControls, 0, general);
    FileStorageImage storage{};
    ASSERT_TRUE(original.readFileStorage(storage));
    storage[2] = 'a';
    // The name now reads "a" up to its zero byte. Written as a plain text it would lose the 'z' in
    // the byte after that, and the byte comparison below would fail.
    storage[3] = 0;
    storage[4] = 'z';  // behind the end of the name
    original.writeFileStorage(storage, true);

    const TextNode text = ApplicationFileText::exportFile(original);
    ApplicationFile copy(fixedTime);
    const auto report = ApplicationFileText::importFile(text, copy, [] { return true; });
    // The streamed message is evaluated only when the assertion fails, and then the list has a
    // first entry, so front() is not called on an empty list.
    ASSERT_TRUE(report.refusals.empty()) << report.refusals.front();
    EXPECT_EQ(written(copy), written(original));
    // Checks the texts as well as the bytes, so that the copy also exports in the same form as the
    // original.
    EXPECT_TRUE(ApplicationFileText::differences(text, ApplicationFileText::exportFile(copy)).empty());
}

TEST(ApplicationFileTextTest, ValuesAreWrittenAsTextsOnlyWhereATextNamesOneCode)
{
    TextNode doc = exported(test::fillEveryRecordType);
    // 0 "Off" and 14 (also "Off") for the logging rate: only the first is written as its text.
    EXPECT_EQ(fieldOf(doc, 1, "measurement rate"), TextNode::ofString("1"));
    ApplicationFile file(fixedTime);
    test::fillEveryRecordType(file);
    DataLoggingImage logging{};
    ASSERT_TRUE(file.readDataLogging(logging));
    // Bytes 10 and 11 are the measurement and the position logging rate. Both codes read "Off",
    // but on import "Off" can give back only one of them, 0, so 14 has to stay a number to survive
    // the round trip.
    logging[10] = 14;
    logging[11] = 0;
    file.writeRecord(recordtype::kDataLogging, 0, logging);
    doc = ApplicationFileText::exportFile(file);
    EXPECT_EQ(fieldOf(doc, 5, "measurement logging rate"), TextNode::ofInteger(14));
    EXPECT_EQ(fieldOf(doc, 5, "position logging rate"), TextNode::ofString("Off"));
}

// One row of either table: an edit to a freshly exported document and a fragment of the message it
// must cause. The warning table uses the same type, and there the fragment is looked for among the
// warnings.
struct Refusal {
    const char* what;
    std::function<void(TextNode&)> edit;
    const char* expected;  // part of a refusal
};

// GoogleTest finds this overload through the namespace of Refusal and prints the description in
// place of the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class ImportRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(ImportRefusalTest, NamesRecordFieldAndAllowedValues)
{
    // Each case edits its own export, so no edit carries over into another case.
    TextNode doc = exported(test::fillEveryRecordType);
    GetParam().edit(doc);
    ApplicationFile file(fixedTime);
    const auto report = ApplicationFileText::importFile(doc, file, [] { return true; });
    // The refusals are joined because one edit may cause several, in no promised order; the
    // expected fragment has to appear somewhere among them, and the whole list is shown when it
    // does not.
    std::string all;
    for (const auto& r : report.refusals)
        all += r + '\n';
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << GetParam().what << ", refusals:\n" << all;
}

// Changes the File Control record alone. The other records keep the values of the example file,
// which is what brings ports, devices and antenna models into conflict with the new type.
void setDeviceType(TextNode& doc, int type) { fieldOf(doc, 58, "device type") = TextNode::ofInteger(type); }

// Builds the list form that a field of named bits takes, with the names in the order given.
TextNode texts(std::initializer_list<const char*> words)
{
    TextNode list = TextNode::array();
    for (const char* w : words)
        list.push(TextNode::ofString(w));
    return list;
}

// Each row makes one thing wrong in a document that otherwise imports. The limits are met from
// just outside: 256 for a one-byte field, nine characters for a name of eight. In the gap case the
// message at instance 5 is renumbered 9, while the reader, counting from 0, would still arrive at
// 5. The descriptions become test names, so they must stay distinct after caseName has dropped
// spaces and punctuation.
const Refusal kRefusals[] = {
    {"a text that is not the field's",
     [](TextNode& d) { fieldOf(d, 1, "position type") = TextNode::ofString("Best"); },
     "General Controls record: field \"position type\" cannot be \"Best\"; allowed values: \"Best Available\", "
     "\"Code Only\", \"Code and Float RTK\", \"Code and Fixed RTK\""},
    {"a number beyond the field's width",
     [](TextNode& d) { fieldOf(d, 1, "elevation mask") = TextNode::ofInteger(256); },
     "field \"elevation mask\" cannot be 256; it must be a whole number from 0 to 255"},
    {"a bit name that is not one", [](TextNode& d) { fieldOf(d, 7, "option byte", 2) = texts({"Compact Format", "Turbo"}); },
     "Output Message record, instance 2: field \"option byte\" cannot hold \"Turbo\"; allowed values: \"Compact Format\""},
    {"a missing field", [](TextNode& d) { removeMember(member(*recordOf(d, 1), "fields"), "PDOP mask"); },
     "General Controls record: field \"PDOP mask\" is missing"},
    {"a field the record does not have", [](TextNode& d) { fieldOf(d, 4, "colour") = TextNode::ofString("red"); },
     "Operational Alarms record: has no field \"colour\" here; its fields are \"PDOP exceeding mask alarm\", "
     "\"kinematic continuity loss alarm\""},
    {"a name longer than its field", [](TextNode& d) { fieldOf(d, 0, "stored name") = TextNode::ofString("ninechars"); },
     "File Storage record: field \"stored name\" must be a text of at most 8 printable characters"},
    {"a length the record never has", [](TextNode& d) { member(*recordOf(d, 7, 0), "length") = TextNode::ofInteger(9); },
     "Output Message record, instance 0: \"length\" must be 8"},
    {"reserved bytes of the wrong count", [](TextNode& d) { member(*recordOf(d, 1), "reserved") = TextNode::ofString("01"); },
     "General Controls record: \"reserved\" must be 3 hex bytes"},
    {"a record name that does not match the type",
     [](TextNode& d) { member(*recordOf(d, 4), "record") = TextNode::ofString("Alarm record"); },
     "\"record\" must be \"Operational Alarms record\" for type 4"},
    {"a serial port the device type does not have", [](TextNode& d) { setDeviceType(d, 9); },
     "Serial Port record, instance 2 (primary): field \"port\" \"3\" is not allowed for device type 9; allowed values: "
     "\"1\", \"2\""},
    {"a device the device type does not have", [](TextNode& d) { setDeviceType(d, 9); },
     "Device Control record, instance 0: field \"device\" \"Battery Charger/Power Output\" is not allowed for device "
     "type 9; allowed values: none"},
    {"a custom antenna model where the reader drops it", [](TextNode& d) { setDeviceType(d, 1); },
     "Custom Antenna Model record, instance 0: is not allowed in a file for device type 1"},
    {"a secondary serial part that is not transmit only",
     [](TextNode& d) { fieldOf(d, 2, "channel", 1, "secondary") = TextNode::ofString("Receive Only"); },
     "Serial Port record, instance 1 (secondary): a secondary part is written only with the channel \"Transmit Only\""},
    {"a record given twice",
     [](TextNode& d) { member(d, "records").push(*recordOf(d, 4)); }, "Operational Alarms record: appears twice"},
    {"the Channel Control record", [](TextNode& d) {
         // Carries no more than the type and its matching name, since the type alone is reason
         // enough for the refusal.
         TextNode r = TextNode::object();
         r.add("type", TextNode::ofInteger(17));
         r.add("record", TextNode::ofString("Channel Control record"));
         member(d, "records").push(r);
     },
     "Channel Control record: is never kept by the program"},
    {"an unknown record whose length is not its data's", [](TextNode& d) { pushUnknownRecord(d, 77, std::nullopt, 3, "01 02"); },
     "unknown record, instance 0 (type 77): \"length\" must be the number of data bytes"},
    {"a mistyped key", [](TextNode& d) { recordOf(d, 1)->add("reserverd", TextNode::ofString("00 00 01")); },
     "General Controls record: has no key \"reserverd\"; did you mean \"reserved\"?"},
    {"a mistyped field name", [](TextNode& d) {
         auto& fields = member(*recordOf(d, 4), "fields");
         // Renames the key in place. The value and its position stay, so the record has an unknown
         // field that closely resembles a known one, and the message can suggest it.
         fields.keys[0] = "PDOP exceding mask alarm";
     },
     "Operational Alarms record: has no field \"PDOP exceding mask alarm\" here; did you mean \"PDOP exceeding mask alarm\"?"},
    {"a key the text does not have", [](TextNode& d) { d.add("comment", TextNode::ofString("mine")); },
     "the text has no key \"comment\"; its keys are \"format\", \"version\", \"records\""},
    {"a key beside the bytes of a field", [](TextNode& d) {
         TextNode raw = TextNode::object();
         // These eight bytes spell "A" padded with zeros, the same name as the "text" key below.
         // The refusal is thus for the second key as such, not for a contradiction between the
         // two.
         raw.add("bytes", TextNode::ofString("41 00 00 00 00 00 00 00"));
         raw.add("text", TextNode::ofString("A"));
         fieldOf(d, 0, "stored name") = raw;
     },
     "File Storage record: field \"stored name\" has the key \"text\" beside \"bytes\"; {\"bytes\": ...} takes no other"},
    {"an instance that contradicts its port", [](TextNode& d) { fieldOf(d, 2, "port", 2, "primary") = TextNode::ofString("1"); },
     "Serial Port record, instance 2 (primary): \"instance\" 2 contradicts its port \"1\": that port is instance 0, where "
     "the reader puts this record"},
    {"a secondary part on another port than its primary",
     [](TextNode& d) { fieldOf(d, 2, "port", 1, "secondary") = TextNode::ofString("4"); },
     "Serial Port record, instance 1 (secondary): port \"4\" is not that of the instance's other part"},
    {"a reference node instance that contradicts its field",
     [](TextNode& d) { member(*recordOf(d, 3, 1), "instance") = TextNode::ofInteger(7); },
     "Reference Node record, instance 7: \"instance\" 7 contradicts its field \"instance\" 1, by which the reader places it"},
    {"a gap in the output message instances",
     [](TextNode& d) { member(*recordOf(d, 7, 5), "instance") = TextNode::ofInteger(9); },
     "Output Message record, instance 9: \"instance\" 9 leaves a gap: the reader counts the instances of a type from 0 and "
     "would read this record as instance 5"},
    {"an unknown record out of its place", [](TextNode& d) { pushUnknownRecord(d, 77, 3, 0, ""); },
     "unknown record, instance 0 (type 77): \"instance\" 3 contradicts the record's place"},
    {"no File Control record first", [](TextNode& d) {
         auto& records = member(d, "records").items;
         // The File Control record leads the list, so erasing the first entry leaves another
         // record in its place.
         records.erase(records.begin());
     },
     "the first record must be the File Control record (type 58)"},
    {"another format", [](TextNode& d) { member(d, "format") = TextNode::ofString("something else"); },
     "not a text form of an application file"},
};

// A case's name in ctest: its description in camel case.
std::string caseName(const testing::TestParamInfo<Refusal>& info)
{
    std::string name;
    // Starting with true makes the first letter a capital. Other characters are dropped and raise
    // the next one: "a bit name that is not one" becomes "ABitNameThatIsNotOne". GoogleTest
    // accepts only letters, digits and underscores in such a name.
    bool upper = true;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        // The cast matters because isalnum and toupper are undefined for negative values, which a
        // plain char can have.
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ImportRefusalTest, testing::ValuesIn(kRefusals), caseName);

// Erases the first record of the type, which must be present.
void removeRecord(TextNode& doc, int type)
{
    auto& records = member(doc, "records").items;
    // recordOf points into this same vector, so the distance from data() is the index to erase.
    records.erase(records.begin() + (recordOf(doc, type) - records.data()));
}

// What the reader keeps is written, with a warning; the warnings name record, field and value.
class ImportWarningTest : public testing::TestWithParam<Refusal> {};

TEST_P(ImportWarningTest, KeepsTheValueAndSaysSo)
{
    TextNode doc = exported(test::fillEveryRecordType);
    GetParam().edit(doc);
    ApplicationFile file(fixedTime);
    const auto report = ApplicationFileText::importFile(doc, file, [] { return true; });
    std::string all;
    for (const auto& w : report.warnings)
        all += w + '\n';
    // A warning must not come with a refusal: the document has to be accepted as it stands.
    EXPECT_TRUE(report.refusals.empty()) << GetParam().what << ": " << report.refusals.front();
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << GetParam().what << ", warnings:\n" << all;
    // Exporting the imported file must give the edited document again, which proves that the odd
    // value was kept and not corrected. Comparing with an empty list makes a failure print the
    // differences.
    EXPECT_EQ(ApplicationFileText::differences(doc, ApplicationFileText::exportFile(file)), std::vector<std::string>{});
}

// These edits leave something the reader would keep. The port and device rows use the same device
// type 9 as their counterparts among the refusals; what differs is that the File Storage record is
// gone.
const Refusal kWarnings[] = {
    {"a code the catalog does not define",
     [](TextNode& d) { fieldOf(d, 1, "position source") = TextNode::ofInteger(7); },
     "General Controls record: field \"position source\" 7 is not a defined value; it is kept as it is (defined values: "
     "\"GPS\", \"GLONASS\", \"GPS and GLONASS\")"},
    {"an undefined network type", [](TextNode& d) { fieldOf(d, 30, "network type") = TextNode::ofInteger(4); },
     "RTK Network record: field \"network type\" 4 is not a defined value"},
    {"a serial port the device type lacks, in a file without a File Storage record",
     [](TextNode& d) {
         // With a File Storage record the port would be refused for this device type; without one
         // it is merely reported as not offered.
         removeRecord(d, 0);
         removeRecord(d, 1);  // its words depend on the device type
         setDeviceType(d, 9);
     },
     "Serial Port record, instance 2 (primary): field \"port\" \"3\" is not offered for device type 9"},
    {"a device the device type lacks, in a file without a File Storage record",
     [](TextNode& d) {
         removeRecord(d, 0);
         removeRecord(d, 1);  // its words depend on the device type
         setDeviceType(d, 9);
     },
     "Device Control record, instance 0: field \"device\" \"Battery Charger/Power Output\" is not offered for device type 9"},
    {"a custom antenna model of another length",
     [](TextNode& d) {
         auto& fields = member(*recordOf(d, 35), "fields");
         // removeMember passes over a key that is absent, so this list serves a model with one,
         // two or three blocks.
         for (const char* block : {"L1 block", "L2 block", "third block"})
             removeMember(fields, block);
         member(*recordOf(d, 35), "length") = TextNode::ofInteger(63);
     },
     "Custom Antenna Model record, instance 0: \"length\" 63 is not that of a model of one, two or three blocks"},
    {"an unknown record of the File Control record's type", [](TextNode& d) { pushUnknownRecord(d, 58, 0, 2, "01 02"); },
     ""},
};

INSTANTIATE_TEST_SUITE_P(Table, ImportWarningTest, testing::ValuesIn(kWarnings), caseName);

// The measurement method is a position in the antenna's method list: by name where the antenna
// library knows the antenna, by number where it does not.
TEST(ApplicationFileTextTest, MeasurementMethodsAreNamedFromTheAntennaLibrary)
{
    auto fill = [](ApplicationFile& file) {
        test::fillEveryRecordType(file);
        AntennaImage antenna{};
        ASSERT_TRUE(file.readRecord(recordtype::kAntenna, 0, antenna));
        // Byte 13 holds the position in the method list. Positions count from 0, so 1 stands for
        // the second name of the library below, "Top of notch".
        antenna[13] = 1;
        file.writeRecord(recordtype::kAntenna, 0, antenna);
    };
    ApplicationFile original(fixedTime);
    fill(original);
    const auto bytes = written(original);
    // Answers with the same two methods for whichever antenna is asked about.
    const ApplicationFileText::AntennaMethods library = [](int, int) {
        return std::optional<std::vector<std::string>>({"Bottom of mount", "Top of notch"});
    };
    TextNode named = ApplicationFileText::exportFile(original, library);
    EXPECT_EQ(fieldOf(named, 8, "measurement method"), TextNode::ofString("Top of notch"));
    TextNode numbered = ApplicationFileText::exportFile(original);
    EXPECT_EQ(fieldOf(numbered, 8, "measurement method"), TextNode::ofInteger(1));

    // Each text is read with the library it was written with, since a name can only be turned back
    // into a position by the same list. Both ways must lead to the same bytes.
    for (const auto& [text, methods] :
         {std::pair{named, library}, std::pair{numbered, ApplicationFileText::AntennaMethods{}}}) {
        ApplicationFile copy(fixedTime);
        const auto report = ApplicationFileText::importFile(text, copy, {}, methods);
        ASSERT_TRUE(report.refusals.empty()) << report.refusals.front();
        EXPECT_EQ(written(copy), bytes);
    }
    fieldOf(named, 8, "measurement method") = TextNode::ofString("Top of pole");
    ApplicationFile refused(fixedTime);
    const auto report = ApplicationFileText::importFile(named, refused, {}, library);
    // Asserted before the element is read, so that an empty list ends the test here.
    ASSERT_EQ(report.refusals.size(), 1u);
    // The last of the allowed values is not one of the library's two: the importer adds it to the
    // antenna's own list.
    EXPECT_EQ(report.refusals[0], "Antenna record: field \"measurement method\" cannot be \"Top of pole\"; allowed values: "
                                  "\"Bottom of mount\", \"Top of notch\", \"True vertical height\"");
}

// Device type 5 offers 57600 baud on its second port only: each record is checked on its own port.
TEST(ApplicationFileTextTest, ABaudRateIsCheckedOnTheRecordsOwnPort)
{
    TextNode doc = exported(test::fillEveryRecordType);
    setDeviceType(doc, 5);
    // The same rate goes into the first two ports. Instance 0 must be reported and instance 1 must
    // not, so a check that used one port's rates for both would fail one of the expectations.
    fieldOf(doc, 2, "baud rate", 0, "primary") = TextNode::ofString("57600");
    fieldOf(doc, 2, "baud rate", 1, "primary") = TextNode::ofString("57600");
    ApplicationFile file(fixedTime);
    const auto report = ApplicationFileText::importFile(doc, file);
    std::string all;
    for (const auto& w : report.warnings)
        all += w + '\n';
    EXPECT_NE(all.find("Serial Port record, instance 0 (primary): field \"baud rate\" \"57600\" is not offered for "
                       "device type 5"),
              std::string::npos)
        << all;
    // Searches for the field without its value, so a complaint about any baud rate of this record
    // would be noticed.
    EXPECT_EQ(all.find("instance 1 (primary): field \"baud rate\""), std::string::npos) << all;
}

TEST(ApplicationFileTextTest, ValuesThePagesDoNotOfferAreWrittenWithAWarning)
{
    TextNode doc = exported(test::fillEveryRecordType);
    // "20 Hz" is a text the field knows, so it is not refused; it is just not among those offered
    // once the device type is 5.
    fieldOf(doc, 7, "frequency", 0) = TextNode::ofString("20 Hz");
    setDeviceType(doc, 5);
    ApplicationFile file(fixedTime);
    const auto report = ApplicationFileText::importFile(doc, file);
    std::string all;
    for (const auto& w : report.warnings)
        all += w + '\n';
    EXPECT_NE(all.find("Output Message record, instance 0: field \"frequency\" \"20 Hz\" is not offered for device type 5; "
                       "allowed values: \"1 Hz\""),
              std::string::npos)
        << all;
}

TEST(ApplicationFileTextTest, DifferencesListAddedRemovedAndChangedFields)
{
    TextNode before = exported(test::fillEveryRecordType);
    TextNode after = before;
    fieldOf(after, 7, "frequency", 1) = TextNode::ofString("5 Hz");
    // The list counts from 0 but the difference names satellites from 1, so items[5] is reported
    // as "satellite state 6".
    fieldOf(after, 6, "satellite state").items[5] = TextNode::ofString("Never use");
    auto& records = member(after, "records").items;
    records.erase(records.begin() + (recordOf(after, 4) - records.data()));
    TextNode unknown = TextNode::object();
    unknown.add("type", TextNode::ofInteger(77));
    unknown.add("record", TextNode::ofString("unknown record"));
    unknown.add("instance", TextNode::ofInteger(0));
    unknown.add("length", TextNode::ofInteger(1));
    unknown.add("data", TextNode::ofString("01"));
    records.push_back(unknown);

    // The old value is taken from the document, so the expectation does not depend on what the
    // example file holds there.
    const std::string oldFrequency = renderText(fieldOf(before, 7, "frequency", 1));
    // The order is checked too: the removed and changed records follow their place in the file,
    // and the added one comes last.
    EXPECT_EQ(ApplicationFileText::differences(before, after),
              (std::vector<std::string>{
                  "Operational Alarms record: removed",
                  "SV Enable record: satellite state 6: \"Use if healthy\" -> \"Never use\"",
                  "Output Message record, instance 1: frequency: " + oldFrequency + " -> \"5 Hz\"",
                  "unknown record, instance 0 (type 77): added",
              }));
    EXPECT_TRUE(ApplicationFileText::differences(before, before).empty());
}

TEST(ApplicationFileTextTest, HexReadsWhatItWritesAndRefusesOddDigits)
{
    const std::vector<std::uint8_t> bytes{0x00, 0x0A, 0xFF};
    // Writing gives capitals with a blank between bytes, while reading also takes small letters
    // without blanks. "0A F" fails for its half byte and "0G" for a character that is no hex
    // digit.
    EXPECT_EQ(ApplicationFileText::hex(bytes), "00 0A FF");
    EXPECT_EQ(ApplicationFileText::parseHex("000aff"), bytes);
    EXPECT_FALSE(ApplicationFileText::parseHex("0A F"));
    EXPECT_FALSE(ApplicationFileText::parseHex("0G"));
}

}  // namespace
}  // namespace rigwell

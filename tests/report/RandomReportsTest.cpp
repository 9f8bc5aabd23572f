/*
 * Feeds pseudo-random application files to the report and compares the whole output, byte for
 * byte, with texts kept in the source tree. In the first test one generator with a constant seed
 * drives the choices, so the sequence of draws is part of what the golden text depends on: adding,
 * removing or reordering a draw shifts what is generated after it. That test builds its records
 * through the ApplicationFile writers, while the second reads ready-made images through Container.
 * Both gather their reports in one string and compare it once, at the end.
 */
#include "RandomApplicationFiles.h"
#include "ReportTestSupport.h"

#include "appfile/Container.h"

#include "receivers/DeviceTypes.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace rigwell::test {
namespace {

// Record sets of random contents, one per device type, and their reports against a checked-in text:
// any change to what the report says about any byte shows here. RIGWELL_UPDATE_GOLDEN=1 writes the
// text afresh (check the difference before committing it).
class RandomReportsTest : public ReportTest {
protected:
    // The report's lines, then what it told in message boxes.
    std::string reportText(const ApplicationFile& records)
    {
        // The fixture's dialogs serve many reports in a row, so without this the messages of
        // earlier files would be repeated in this one's text.
        dialogs.shown.clear();
        ReportServices services{dialogs, viewer, &coordinateSystems, antennas.get(), files};
        ApplicationFileReport report(records, location, services, settings);
        std::string text;
        for (const auto& line : report.compose().lines())
            text += line + "\n";
        for (const auto& shown : dialogs.shown)
            text += "(dialog) " + shown.text + "\n";
        return text;
    }

    static void checkGolden(const std::string& name, const std::string& text)
    {
        const std::string golden = std::string(RIGWELL_SOURCE_DIR) + "/tests/report/data/" + name;
        // In update mode the text is written first and then read back below. The temporary stream
        // closes at the end of this statement, before the file is opened for reading.
        if (std::getenv("RIGWELL_UPDATE_GOLDEN") != nullptr)
            std::ofstream(golden, std::ios::binary) << text;
        std::ifstream in(golden, std::ios::binary);
        // A golden file that cannot be opened gives an empty text here, so the comparison fails
        // instead of passing unnoticed.
        const std::string expected{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(text == expected) << "the reports differ from " << golden
                                      << "; run with RIGWELL_UPDATE_GOLDEN=1 after checking the difference";
    }

    // The standard fixes the output of mt19937 for a given seed, and next() takes a plain
    // remainder because the library's distributions may differ between implementations. GoogleTest
    // builds a new fixture for each test, so each one starts from this seed.
    std::mt19937 random{20240305};

    // Gives 0 to bound - 1; bound must be positive.
    int next(int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); }

    // The bytes that choose what else a section prints take small values half the time.
    int selector() { return next(2) == 0 ? next(12) : next(256); }

    // Fills the image with noise first, then overwrites the header and those fields where noise
    // would seldom give a telling value. Fields that no branch touches keep their random bytes.
    std::vector<std::uint8_t> randomImage(const RecordInfo& info)
    {
        std::vector<std::uint8_t> image(info.imageSize);
        for (auto& byte : image)
            byte = static_cast<std::uint8_t>(next(256));
        // The image must hold at least these two header bytes; fillRandomly leaves out records
        // whose size is 0.
        image[0] = info.type;
        image[1] = info.lengthByte;
        for (const FieldInfo* field : RecordCatalog::fields(info.type)) {
            if (field->kind == FieldKind::F32 || field->kind == FieldKind::F64) {
                // Angles in radians, heights and adjustments in metres or degrees.
                const double scale = field->id == FieldId::ReferenceLatitude || field->id == FieldId::ReferenceLongitude
                                         ? 1e-6
                                         : 1e-3;
                // The draw runs from -4000000 to 4000000, which gives angles up to 4 radians
                // either way, slightly beyond pi, and other values up to 4000 either way.
                RecordCatalog::setReal(field->id, image, (next(8000001) - 4000000) * scale);
            } else if (field->kind == FieldKind::Text && next(3) == 0) {
                // One letter repeated 0 to width times, so both an empty and a completely filled
                // field can occur. Two times out of three the text keeps its random bytes.
                RecordCatalog::setText(field->id, image, std::string(static_cast<std::size_t>(next(field->width + 1)), 'A' + static_cast<char>(next(26))));
            } else if (field->kind == FieldKind::U8 && field->count == 1 && field->texts < 0) {
                RecordCatalog::setInteger(field->id, image, selector());
            } else if (field->kind == FieldKind::U8 && field->count == 1) {
                RecordCatalog::setInteger(field->id, image, next(2) == 0 ? next(40) : next(256));
            }
        }
        if (info.type == recordtype::kOutputMessage && next(2) == 0) {
            // The bound of the draw below must stay equal to the number of entries here.
            const int types[] = {0, 1, 2, 3, 4, 6, 10, 30, 36, 255};
            RecordCatalog::setInteger(FieldId::OutputMessageType, image, types[next(10)]);
            if (next(2) == 0)
                RecordCatalog::setInteger(FieldId::OutputMessageOption, image, 0);
        }
        if (info.type == recordtype::kDeviceControl && next(4) != 0) {
            RecordCatalog::setInteger(FieldId::DeviceControlDevice, image, next(11));
            RecordCatalog::setInteger(FieldId::CanDelayVersion, image, next(3));
        }
        if (info.type == recordtype::kCustomAntennaModel) {
            // Only the length byte changes; the image keeps the size given by the catalogue.
            const std::uint8_t lengths[] = {107, 151, 195};
            image[1] = lengths[next(3)];
        }
        return image;
    }

    // ASSERT_TRUE needs a void function and leaves only this one, so the caller has to ask
    // HasFatalFailure() before it uses the records.
    void fillRandomly(ApplicationFile& records, DeviceType deviceType)
    {
        // Braced initialisers are evaluated from left to right, which fixes the order of these
        // three draws.
        ASSERT_TRUE(records.writeFileControl(FileControlImage{static_cast<std::uint8_t>(next(4)), static_cast<std::uint8_t>(deviceType),
                                                           static_cast<std::uint8_t>(next(2)),
                                                           static_cast<std::uint8_t>(next(2))}));
        for (const RecordInfo& info : RecordCatalog::records()) {
            const RecordType type = info.type;
            // Two in five of the remaining record types are left out. The draw comes last, so a
            // record skipped by the first two conditions uses up no random number.
            if (type == recordtype::kFileControl || info.imageSize == 0 || next(5) < 2)
                continue;
            // Up to three writes go to random indexes. An index can come up twice, so there may be
            // fewer instances than writes.
            const int instances = info.instances == 1 ? 1 : 1 + next(3);
            for (int i = 0; i < instances; ++i) {
                const int index = info.instances == 1 ? 0 : next(info.instances);
                auto image = randomImage(info);
                if (type == recordtype::kSerialPort) {
                    SerialPortImage port{};
                    std::copy_n(image.begin(), port.size(), port.begin());
                    ASSERT_TRUE(records.writePrimary(index, port));
                    // The secondary image equals the primary except for these two bytes, which are
                    // kept to small values.
                    port[3] = static_cast<std::uint8_t>(next(12));
                    port[6] = static_cast<std::uint8_t>(next(4));
                    ASSERT_TRUE(records.writeSecondary(index, port));
                } else if (type == recordtype::kReferenceNode) {
                    ReferenceNodeImage node{};
                    std::copy_n(image.begin(), node.size(), node.begin());
                    // Two times out of three the byte is forced to 0, and the flag passed to the
                    // writer is true exactly when it is 0.
                    node[2] = static_cast<std::uint8_t>(next(3) == 0 ? next(256) : 0);
                    ASSERT_TRUE(records.writeReferenceNode(index, node, node[2] == 0));
                } else {
                    ASSERT_TRUE(records.writeRecord(type, index, image)) << int{type};
                }
                ASSERT_TRUE(records.setPresence(type, index, true));
            }
        }
        for (int i = 0, count = next(3); i < count; ++i) {
            // A type byte from 60 to 249, then a length of 2 and the two bytes it counts.
            std::vector<std::uint8_t> unknown{static_cast<std::uint8_t>(60 + next(190)), 2, 1, 2};
            ASSERT_TRUE(records.raw().storeUnknown(i, unknown));
            ASSERT_TRUE(records.setUnknownPresence(i, true));
        }
    }
};

TEST_F(RandomReportsTest, EveryDeviceTypeGivesTheCheckedInReport)
{
    // The device types share one random stream in the order of knownDeviceTypes(), so a new entry
    // there also alters the files of the types behind it.
    location.directory = "/data/";
    location.fileName = "random.cfg";
    std::string text;
    std::vector<DeviceType> types{0};
    for (const DeviceTypeInfo& info : knownDeviceTypes())
        types.push_back(info.code);
    types.push_back(99);  // unknown: reported as "Any Receiver"
    int number = 0;
    for (const DeviceType type : types) {
        for (int copy = 0; copy < 2; ++copy) {
            ApplicationFile randomFile{fixedNow};
            fillRandomly(randomFile, type);
            if (HasFatalFailure())
                return;
            text += "=== random file " + std::to_string(++number) + ", device type " + std::to_string(type) + "\n";
            text += reportText(randomFile);
        }
    }

    checkGolden("random-reports.txt", text);
}

// The random files of the text form's round trip, read as the open flow reads them, and reported.
TEST_F(RandomReportsTest, TheTextFormsRandomFilesGiveTheCheckedInReport)
{
    location.directory = "/data/";
    location.fileName = "random.cfg";
    std::string text;
    // Each file comes from a generator object made for its seed alone, so the seed in a heading is
    // enough to produce that file again.
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        ApplicationFile randomFile{fixedNow};
        Container reader(randomFile, dialogs);
        ASSERT_TRUE(reader.readImage(RandomApplicationFiles(seed).file())) << "seed " << seed;
        text += "=== seed " + std::to_string(seed) + "\n";
        text += reportText(randomFile);
    }
    checkGolden("text-form-random-reports.txt", text);
}

}  // namespace
}  // namespace rigwell::test

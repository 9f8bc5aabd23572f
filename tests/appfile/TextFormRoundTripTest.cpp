#include "RandomApplicationFiles.h"
#include "ScriptedDialogs.h"

#include "appfile/ApplicationFileText.h"
#include "appfile/Container.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace rigwell {
namespace {

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += "\n  " + l;
    return out;
}

// Every random file that the reader keeps whole comes back from its text form byte for byte, and
// the text of the copy shows no difference.
TEST(TextFormRoundTrip, EveryRandomFileComesBack)
{
    constexpr std::uint32_t kFiles = 400;
    std::set<int> deviceTypes;
    std::set<int> recordTypes;
    int withoutStorage = 0;
    int ran = 0;
    for (std::uint32_t seed = 0; seed < kFiles; ++seed) {
        test::ScriptedDialogs dialogs;
        ApplicationFile original;
        Container reader(original, dialogs);
        ASSERT_TRUE(reader.readImage(test::RandomApplicationFiles(seed).file())) << "seed " << seed;
        const auto bytes = reader.writeFileImage();
        ASSERT_TRUE(bytes) << "seed " << seed;

        const TextNode text = ApplicationFileText::exportFile(original);
        ApplicationFile copy;
        const auto report = ApplicationFileText::importFile(text, copy);
        if (!report.refusals.empty()) {
            ADD_FAILURE() << "seed " << seed << ":" << joinedLines(report.refusals);
            continue;
        }
        Container writer(copy, dialogs);
        if (writer.writeFileImage() != bytes) {
            ADD_FAILURE() << "seed " << seed << ": the copy's bytes differ";
            continue;
        }
        EXPECT_EQ(ApplicationFileText::differences(text, ApplicationFileText::exportFile(copy)),
                  std::vector<std::string>{})
            << "seed " << seed;
        ++ran;

        FileControlImage fc{};
        original.readFileControl(fc);
        deviceTypes.insert(fc[1]);
        withoutStorage += original.isPresent(recordtype::kFileStorage) ? 0 : 1;
        for (const RecordInfo& info : RecordCatalog::records())
            if (original.isPresent(info.type))
                recordTypes.insert(info.type);
        for (int i = 0; i < ApplicationFile::kUnknownRecordInstances; ++i)
            if (original.isUnknownPresent(i))
                recordTypes.insert(-1);
    }
    std::cout << "text form round trip: " << ran << " random files, " << deviceTypes.size() << " device types, "
              << withoutStorage << " without a File Storage record\n";
    // The generator reaches every device type and every record type the reader keeps.
    EXPECT_GE(deviceTypes.size(), knownDeviceTypes().size());
    EXPECT_EQ(recordTypes.size(), RecordCatalog::records().size() - 1 /* Channel Control */ + 1 /* unknown */);
}

}  // namespace
}  // namespace rigwell

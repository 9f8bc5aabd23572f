#include "ExampleFiles.h"
#include "ScriptedDialogs.h"

#include "appfile/Container.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace rigwell {
namespace {

// The files in examples/ are made here. RIGWELL_UPDATE_EXAMPLES=1 writes them afresh; otherwise the
// checked-in files must be exactly what the writer makes, and must read back into the same file.
TEST(Examples, CheckedInFilesAreWhatTheWriterMakes)
{
    const bool update = std::getenv("RIGWELL_UPDATE_EXAMPLES") != nullptr;
    for (const auto& example : test::exampleFiles()) {
        ApplicationFile file{[] { return test::exampleTime(); }};
        test::ScriptedDialogs dialogs;
        Container container(file, dialogs);
        example.fill(file);
        const auto image = container.writeFileImage();
        ASSERT_TRUE(image) << example.fileName;

        const std::string path = std::string(RIGWELL_SOURCE_DIR) + "/examples/" + example.fileName;
        if (update) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(image->data()), static_cast<std::streamsize>(image->size()));
            ASSERT_TRUE(out.good()) << path;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path << " is missing; run with RIGWELL_UPDATE_EXAMPLES=1";
        const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(onDisk, *image) << example.fileName << " is stale; run with RIGWELL_UPDATE_EXAMPLES=1";

        // Nothing in an example is dropped by its own device type's rules.
        ApplicationFile reread{[] { return test::exampleTime(); }};
        Container reader(reread, dialogs);
        ASSERT_TRUE(reader.readImage(onDisk)) << example.fileName;
        EXPECT_EQ(reader.writeFileImage(), onDisk) << example.fileName;
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

}  // namespace
}  // namespace rigwell

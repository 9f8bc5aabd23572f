#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/RecordCatalog.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace rigwell::test {

// Writes the record set as a file and reads the file into a fresh record set: every present record
// of the given types must come back byte for byte, in the same slot (the secondary Serial Port
// record only when it is the transmit channel, as the writer writes it).
inline void expectRecordsReadBack(ApplicationFile& file, std::initializer_list<RecordType> types)
{
    ScriptedDialogs dialogs;
    Container writer(file, dialogs);
    const auto bytes = writer.writeFileImage();
    ASSERT_TRUE(bytes);
    ApplicationFile read;
    Container reader(read, dialogs);
    ASSERT_TRUE(reader.readImage(*bytes));
    using Part = ApplicationFile::SlotPart;
    for (RecordType type : types) {
        for (int i = 0; i < ApplicationFile::instanceCount(type); ++i) {
            SCOPED_TRACE("record type " + std::to_string(type) + ", instance " + std::to_string(i));
            ASSERT_EQ(read.isPresent(type, i), file.isPresent(type, i));
            if (!file.isPresent(type, i))
                continue;
            auto same = [&](Part part) {
                const auto written = file.raw().image(type, i, part);
                const auto back = read.raw().image(type, i, part);
                EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()),
                          std::vector<std::uint8_t>(written.begin(), written.end()));
            };
            same(Part::Main);
            const auto secondary = file.raw().image(type, i, Part::Secondary);
            if (type == recordtype::kSerialPort && secondary.size() > 6 && secondary[6] == 2)
                same(Part::Secondary);
            if (type == recordtype::kReferenceNode)
                same(Part::Extension);
        }
    }
}

}  // namespace rigwell::test

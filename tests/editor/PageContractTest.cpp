#include "EditorTestSupport.h"

#include <set>

namespace rigwell::test {
namespace {

bool isInput(ControlKind kind)
{
    return kind == ControlKind::ChoiceList || kind == ControlKind::ListBox || kind == ControlKind::TextField ||
           kind == ControlKind::DateTimePicker;
}

bool carriesOwnText(ControlKind kind)
{
    return kind == ControlKind::Button || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

// What every page of the page-kind table promises, checked on a fetched file of several device
// types so that rows the capabilities hide or move are covered too (a fetched file, because rules for
// new files only, such as the Logging page's automatic logging, change the defaults on purpose).
class PageContractTest : public EditorFixture {
protected:
    // The record as the record set holds it; Serial Port and Reference Node records are read by
    // their own accessors (two slots, an extension).
    bool readBack(RecordType type, int index, std::vector<std::uint8_t>& image) const
    {
        if (type == recordtype::kSerialPort) {
            SerialPortImage port{};
            const bool ok = file.readPrimary(index, port);
            image.assign(port.begin(), port.end());
            return ok;
        }
        if (type == recordtype::kReferenceNode) {
            ReferenceNodeImage node{};
            const bool ok = file.readReferenceNode(index, node);
            image.assign(node.begin(), node.end());
            return ok;
        }
        return file.readRecord(type, index, image);
    }
};

TEST_F(PageContractTest, EveryRegisteredPageKeepsTheContract)
{
    int checked = 0;
    for (DeviceType deviceType : {DeviceType{0}, DeviceType{2}, DeviceType{6}, DeviceType{11}}) {
        prepareFetchedFile(deviceType);
        auto& w = open(OpenMode::FromReceiver);
        for (const PageRegistry::Row& row : registry.rows()) {
            if (!row.factory)
                continue;
            const PageKind& kind = row.kind;
            SCOPED_TRACE(std::string(kind.title) + " on device type " + std::to_string(deviceType));
            auto page = registry.make(kind.recordType, w);
            ASSERT_NE(page, nullptr);
            // The template page of a multi-instance kind writes nothing; its first record page does.
            if (kind.isMultiInstance())
                page = registry.make(kind.recordType, w);
            // A page whose record is absent starts from the catalog defaults.
            auto defaults = RecordCatalog::defaults(kind.recordType, deviceType);
            // The Time Activation record starts at the window's current UTC time.
            if (kind.recordType == recordtype::kTimedActivation)
                RecordCatalog::stampTimedActivation(defaults, kUtcNow);
            EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), page->recordImage().begin(),
                                   page->recordImage().end()));
            page->create();
            ++checked;

            EXPECT_EQ(page->fixedTitle(), kind.title);
            EXPECT_EQ(page->templateNumber(), kind.templateNumber);
            EXPECT_EQ(page->helpTopic(), kind.helpTopic());

            std::set<std::string> ids;
            for (const auto& control : page->panel().controls()) {
                EXPECT_TRUE(ids.insert(control->id()).second) << "id used twice: " << control->id();
                if (isInput(control->kind())) {
                    ASSERT_NE(control->labelledBy(), nullptr) << control->id() << " has no label";
                    EXPECT_FALSE(control->labelledBy()->text().empty()) << control->id();
                }
                if (carriesOwnText(control->kind())) {
                    EXPECT_FALSE(control->text().empty()) << control->id();
                }
            }

            // Store writes the copy: the defaults, as far as the page's own rules left them (the
            // General page drops a measurement rate that the device type does not offer).
            const std::vector<std::uint8_t> copy(page->recordImage().begin(), page->recordImage().end());
            if (deviceType == kAnyReceiver) {
                EXPECT_EQ(copy, defaults);
            }
            page->setModified(true);
            EXPECT_TRUE(page->store());
            std::vector<std::uint8_t> stored(copy.size());
            ASSERT_TRUE(readBack(kind.recordType, std::max(page->instanceIndex(), 0), stored));
            EXPECT_EQ(stored, copy);
        }
        window.reset();
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace rigwell::test

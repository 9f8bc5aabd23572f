#pragma once

#include "EditorTestSupport.h"

#include <vector>

namespace rigwell::test {

// A window on a fetched file of one device type, with the record of the page under test when one
// is given, and the page itself; readBack saves the file and reads it with a second reader.
class RecordPageFixture : public EditorFixture {
protected:
    using Bytes = std::vector<std::uint8_t>;

    // Opens the file and shows the first page of the record type (in Contents when its record is
    // present, in Available otherwise).
    template <typename Page>
    Page& openPage(DeviceType deviceType, RecordType type, const Bytes& record = {})
    {
        prepareFetchedFile(deviceType);
        if (!record.empty()) {
            EXPECT_TRUE(file.writeRecord(type, 0, record));
            file.setPresence(type, 0, true);
        }
        file.setModified(false);
        auto& w = open(OpenMode::FromReceiver);
        EXPECT_TRUE(w.isOpened());
        Page* page = showPage<Page>(type);
        EXPECT_NE(page, nullptr) << "no page of record type " << int{type};
        return *page;
    }

    // Shows the page of the type from either list; nullptr when the window built none.
    template <typename Page>
    Page* showPage(RecordType type)
    {
        for (ListBox* list : {&window->contentsList(), &window->availableList()}) {
            const auto pages = window->pagesOf(*list);
            for (std::size_t i = 0; i < pages.size(); ++i)
                if (pages[i]->recordType() == type) {
                    list->click(static_cast<int>(i));
                    return dynamic_cast<Page*>(window->currentPage());
                }
        }
        return nullptr;
    }

    // Adds the shown Available page to the file.
    void addShownPage() { ASSERT_TRUE(window->addButton().click()); }

    // Leaves the page for the File page, which stores it.
    void leavePage() { window->contentsList().click(0); }

    // The record as the record set holds it.
    Bytes held(RecordType type) const
    {
        Bytes image(RecordCatalog::record(type)->imageSize);
        EXPECT_TRUE(file.readRecord(type, 0, image));
        return image;
    }

    // The record as a second reader gets it from the saved file: empty when the file does not
    // carry it.
    Bytes readBack(RecordType type)
    {
        auto image = container.writeFileImage();
        EXPECT_TRUE(image);
        if (!image)
            return {};
        ApplicationFile second{[] { return kNow; }};
        Container reader(second, dialogs, [] { return true; });
        EXPECT_TRUE(reader.readImage(*image));
        if (!second.isPresent(type))
            return {};
        Bytes record(RecordCatalog::record(type)->imageSize);
        EXPECT_TRUE(second.readRecord(type, 0, record));
        return record;
    }

    // Host-order record image from type and length on: every byte given.
    static Bytes bytes(std::initializer_list<int> values)
    {
        Bytes out;
        for (int value : values)
            out.push_back(static_cast<std::uint8_t>(value));
        return out;
    }
};

}  // namespace rigwell::test

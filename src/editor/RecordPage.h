#pragma once

#include "appfile/RecordType.h"
#include "controls/ControlPanel.h"
#include "editor/PageHost.h"

#include <cstdint>
#include <string>

namespace rigwell {

class ChoiceList;
class ReceiverCapabilities;

// The base of every record page. A page copies its record out of the record set when it is made,
// edits the copy through its controls, and writes it back only in store, which the window calls when
// the user changes page, saves, transmits or closes.
class RecordPage {
public:
    // The page size of the standard template, in dialog units.
    static constexpr int kPageWidth = 200;
    static constexpr int kPageHeight = 152;

    RecordPage(PageHost& host, std::uint16_t templateNumber, std::string title, RecordType recordType,
               int instanceIndex);
    virtual ~RecordPage();
    RecordPage(const RecordPage&) = delete;
    RecordPage& operator=(const RecordPage&) = delete;

    // The virtual operations, in slot order.
    // The text shown in the window's lists and above the page.
    virtual std::string title() const;
    // The counter of the page's kind; 0 for single-instance pages.
    virtual int instanceCount() const;
    // If modified, writes the page's values into the record set; clears modified. Answers whether
    // the write succeeded.
    virtual bool store();
    // Sets every control from the page's values.
    virtual void refresh();
    // Re-reads, just before the page is shown, a record that another page also writes.
    virtual void reloadShared();
    // The File Storage record was rewritten by the window (only the File page listens).
    virtual void storageChanged();

    // Sets the record's presence flag (setPresence) and modified to present.
    void setPresent(bool present);
    // Enables or disables every control of the page (the controls keep their own states beneath).
    void enableControls(bool enable);

    // Initialises the panel as the window creates the page from its template: fills the lists,
    // places the rows by the capabilities, then refreshes. Runs once.
    void create();
    bool isCreated() const { return created_; }

    std::uint16_t templateNumber() const { return templateNumber_; }
    // The help context of the page: 0x20000 plus the template number.
    std::uint32_t helpTopic() const { return 0x20000u + templateNumber_; }
    RecordType recordType() const { return recordType_; }
    int instanceIndex() const { return instanceIndex_; }
    // The window renumbers multi-instance pages after a Remove.
    void setInstanceIndex(int index) { instanceIndex_ = index; }
    const std::string& fixedTitle() const { return title_; }

    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // A number unique among the pages of the program run; the window's list items carry it.
    std::int64_t serial() const { return serial_; }

    ControlPanel& panel() { return panel_; }
    const ControlPanel& panel() const { return panel_; }

protected:
    // Base: refresh, then modified false.
    virtual void initialise();

    PageHost& host() const { return host_; }
    ApplicationFile& file() const { return host_.applicationFile(); }
    const ReceiverCapabilities& capabilities() const { return host_.capabilities(); }

    // Shows a stored value in a list chosen by item value. An unlisted value selects the item at
    // defaultPosition and that item's value replaces the stored one in the page's copy, without
    // setting modified: it reaches the record set only if the page is stored for another reason.
    void showByValue(ChoiceList& list, std::uint8_t& stored, int defaultPosition);

private:
    PageHost& host_;
    std::uint16_t templateNumber_;
    std::string title_;
    RecordType recordType_;
    int instanceIndex_;
    bool modified_ = false;
    bool created_ = false;
    std::int64_t serial_;
    ControlPanel panel_;
};

}  // namespace rigwell

#pragma once

#include "appfile/RecordCatalog.h"
#include "controls/ControlPanel.h"
#include "editor/FieldRules.h"
#include "editor/PageHost.h"
#include "editor/PageKind.h"
#include "receivers/RecordType.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace rigwell {

class CheckBox;
class ChoiceList;
class RadioButton;
class ReceiverCapabilities;
class TextField;

// The base of every record page. A page copies its record out of the record set when it is made,
// edits the copy through its controls, and writes it back only in store, which the window calls when
// the user changes page, saves, transmits or closes.
class RecordPage {
public:
    // The page size of the standard template, in dialog units.
    static constexpr int kPageWidth = 200;
    static constexpr int kPageHeight = 152;

    // A page of the kind; a page of a multi-instance kind counts itself in the window's counter of
    // the kind and takes the count before it, minus one, as its instance index (the first is the
    // template page, -1).
    RecordPage(PageHost& host, const PageKind& kind);
    virtual ~RecordPage();
    RecordPage(const RecordPage&) = delete;
    RecordPage& operator=(const RecordPage&) = delete;

    // The virtual operations, in slot order.
    // The text shown in the window's lists and above the page.
    virtual std::string title() const;
    // The counter of the page's kind; 0 for single-instance pages.
    virtual int instanceCount() const;
    // If modified, writes the page's values into the record set; clears modified. Answers whether
    // the write succeeded; a caller tells the user kNotStoredText when it did not.
    [[nodiscard]] virtual bool store();
    static constexpr const char* kNotStoredText = "The values of the page could not be written into the application file.";
    // Sets every control from the page's values. Base: every bound control from its field.
    virtual void refresh();
    // Re-reads, just before the page is shown, a record that another page also writes.
    virtual void reloadShared();
    // The File Storage record was rewritten by the window (the File page listens).
    virtual void storageChanged();

    // Sets the record's presence flag (setPresence) and modified to present.
    void setPresent(bool present);
    // Enables or disables every control of the page (the controls keep their own states beneath).
    void enableControls(bool enable);

    // Initialises the panel as the window creates the page from its template: fills the lists,
    // places the rows by the capabilities (placeRows), then refreshes. Runs once; no page can skip
    // a step of it.
    void create();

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

    // A control of the page by its id (ControlPanel::get).
    template <typename T>
    T& control(const std::string& id) const
    {
        return panel_.get<T>(id);
    }

    ControlPanel& panel() { return panel_; }
    const ControlPanel& panel() const { return panel_; }

protected:
    // The steps of the page's one initialisation (create): placeRows, refresh, modified false (unless
    // firstRefreshDecidesModified), then afterFirstRefresh. Base: nothing, false, nothing.
    // placeRows fills the lists and hides, moves or disables rows by the capabilities.
    virtual void placeRows() {}
    // A page whose first refresh decides modified itself (the File page drops a refused storage
    // record at once; the station input pages are written back whenever stored).
    virtual bool firstRefreshDecidesModified() const { return false; }
    virtual void afterFirstRefresh() {}

    PageHost& host() const { return host_; }
    ApplicationFile& file() const { return host_.applicationFile(); }
    const ReceiverCapabilities& capabilities() const { return host_.capabilities(); }

    // Shows a field's stored value in a list chosen by item value. An unlisted value selects the item
    // at defaultPosition and that item's value replaces the stored one in the page's copy, without
    // setting modified: it reaches the record set only if the page is stored for another reason.
    void showByValue(ChoiceList& list, FieldId field, int defaultPosition);

    // --- Bindings of controls to fields of the page's record (setBoundRecord) -------------------
    // refresh shows every bound control from its field; a user's choice, click or accepted text
    // writes the field, sets modified, then runs after (the page's own rule, if any). A binding
    // works on the record bound when it is made: a page that edits a second copy binds those
    // controls while that copy is bound, then binds its own record again.
    using After = std::function<void()>;
    // A list whose item position is the stored value.
    void bindPosition(ChoiceList& list, FieldId field, After after = {});
    // A list whose items carry the stored value (the rule of choosing a list item by value).
    void bindValue(ChoiceList& list, FieldId field, int defaultPosition = 0, After after = {});
    // A list that the page refills and shows itself (showByValue in its layout step): a choice writes
    // the item's value (whenNone without a selection) like bindValue, but refresh leaves the list
    // alone, so that it never chooses in a list that is about to be refilled.
    void bindWriteOnly(ChoiceList& list, FieldId field, int whenNone, After after = {});
    // A check box: bit < 0 stores 1 when checked and 0 when not (and shows checked for 1 only);
    // otherwise it shows and toggles that bit and keeps the others. inverted: checked means clear.
    void bindCheck(CheckBox& box, FieldId field, int bit = -1, bool inverted = false, After after = {});
    // An edit field checked by its rule: text fields take the text (a NUL behind a shorter text, the
    // bytes after it kept), number fields the integer.
    void bindText(TextField& field, FieldId id, FieldRule rule, After after = {});
    // Two radio buttons over one flag: yes stores 1, no stores 0. Yes shows checked for 1 only, or
    // with anyNonZero for every value but 0; no shows checked otherwise.
    void bindYesNo(RadioButton& yes, RadioButton& no, FieldId field, bool anyNonZero = false, After after = {});
    // The record image the bindings read and write (the page's copy; RecordPageOf sets it).
    void setBoundRecord(std::span<std::uint8_t> record) { bound_ = record; }

public:
    // The page's copy of its record, as the bindings see it (empty for a page without bindings).
    std::span<const std::uint8_t> recordImage() const { return bound_; }

protected:
    std::int64_t fieldValue(FieldId field) const { return RecordCatalog::integer(field, bound_); }
    void setFieldValue(FieldId field, std::int64_t value) { RecordCatalog::setInteger(field, bound_, value); }

    // The device type the file is for (its File Control record; "Any Receiver" when unreadable).
    int fileDeviceType() const;

private:
    struct Binding {
        Control* control;
        std::function<void()> show;
    };
    PageHost& host_;
    std::uint16_t templateNumber_;
    std::string title_;
    RecordType recordType_;
    int instanceIndex_;
    bool modified_ = false;
    bool created_ = false;
    std::int64_t serial_;
    bool counted_ = false;
    ControlPanel panel_;
    std::span<std::uint8_t> bound_;
    std::vector<Binding> bindings_;
};

// A page over one record of type Image (RecordImages.h): it reads its record when present and
// readable, otherwise starts from the catalog defaults for the file's device type, and its store
// writes the whole copy back. Pages add their controls, bindings and the rules their kind needs.
template <typename Image>
class RecordPageOf : public RecordPage {
public:
    RecordPageOf(PageHost& host, const PageKind& kind) : RecordPage(host, kind)
    {
        readAgain();
        setBoundRecord(record_);
    }

    // If modified, writes the copy (then the records the page writes besides it); clears modified.
    [[nodiscard]] bool store() final
    {
        if (!isModified())
            return true;
        bool ok = isUnlisted() || writeOwnRecord();
        ok = storeAlso() && ok;
        setModified(false);
        return ok;
    }

    const Image& record() const { return record_; }

protected:
    // The length byte of a record of varying length (the Custom Antenna Model record).
    void setLengthByte(std::uint8_t length) { record_[1] = length; }
    // What a page writes besides its record (a second record it edits). Base: nothing.
    virtual bool storeAlso() { return true; }
    // The record as store writes it, for a page that holds a field in a working form of its own
    // while it is open (the Output page holds an NMEA sentence as type 254); the page's copy keeps
    // its form. Base: the copy as it is.
    virtual void toStoredForm(Image& /*stored*/) const {}
    // Writes the copy in its stored form. Records the generic write refuses (the two slots of a
    // Serial Port record, the Reference Node extension) are written by their pages' override.
    virtual bool writeOwnRecord()
    {
        Image stored = record_;
        toStoredForm(stored);
        return file().writeRecord(recordType(), instanceIndex(), stored);
    }

    // Copies the record when present and readable, otherwise takes the defaults (as construction
    // does); pages that show a record another page also writes call it again before showing.
    void readAgain()
    {
        if (!readRecord(record_))
            record_ = RecordCatalog::defaultImage<Image>(recordType(), fileDeviceType());
    }

    bool readRecord(Image& image) const
    {
        return !isUnlisted() && file().isPresent(recordType(), instanceIndex()) &&
               file().readRecord(recordType(), instanceIndex(), image);
    }

    Image record_{};

private:
    // The template page of a multi-instance kind stands for a record not yet made.
    bool isUnlisted() const { return instanceIndex() < 0; }
};

}  // namespace rigwell

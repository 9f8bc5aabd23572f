#include "editor/RecordPage.h"

#include "controls/ChoiceList.h"

#include <atomic>

namespace rigwell {

namespace {
std::int64_t nextSerial()
{
    static std::atomic<std::int64_t> serial{1};
    return serial++;
}
}  // namespace

RecordPage::RecordPage(PageHost& host, std::uint16_t templateNumber, std::string title, RecordType recordType,
                       int instanceIndex)
    : host_(host),
      templateNumber_(templateNumber),
      title_(std::move(title)),
      recordType_(recordType),
      instanceIndex_(instanceIndex),
      serial_(nextSerial()),
      panel_(&host.dialogs(), ControlRect{0, 0, kPageWidth, kPageHeight})
{
}

RecordPage::~RecordPage() = default;

std::string RecordPage::title() const
{
    return title_;
}

int RecordPage::instanceCount() const
{
    return 0;
}

bool RecordPage::store()
{
    return true;
}

void RecordPage::refresh() {}

void RecordPage::reloadShared() {}

void RecordPage::storageChanged() {}

void RecordPage::setPresent(bool present)
{
    file().setPresence(recordType_, instanceIndex_, present);
    modified_ = present;
}

void RecordPage::enableControls(bool enable)
{
    panel_.setControlsEnabled(enable);
}

void RecordPage::create()
{
    if (created_)
        return;
    created_ = true;
    initialise();
}

void RecordPage::initialise()
{
    refresh();
    modified_ = false;
}

void RecordPage::showByValue(ChoiceList& list, std::uint8_t& stored, int defaultPosition)
{
    if (auto value = list.selectByValue(stored, defaultPosition))
        stored = static_cast<std::uint8_t>(*value);
}

}  // namespace rigwell

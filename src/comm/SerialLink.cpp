/*
 * Keeps a table of port slots, one of them current, and carries the byte traffic over the current
 * slot's device. enumeratePorts() fills the slots, selectPort() moves the choice and
 * openCurrentPort() puts a device into the slot; from then on readAvailable() feeds the receiver
 * and writeBytes() sends. Where an operation fails, checkGone() decides whether the device has
 * gone away, and if so closes the port and tells the user. While a hold is out, closeCurrentPort()
 * parks a network connection in kept_, and the next open of the same path takes it up again.
 */
#include "comm/SerialLink.h"

#include "base/Clock.h"
#include "base/Dialogs.h"
#include "base/SettingsStore.h"
#include "comm/ExchangeOwner.h"
#include "comm/ReceiveStateMachine.h"
#include "comm/SerialPortSystem.h"
#include "base/SettingsEntries.h"

#include <algorithm>

namespace rigwell {

namespace {

// "/dev/ttyS0" becomes "ttyS0". A path without the prefix, or the bare prefix, comes back
// unchanged.
std::string portNameOf(const std::string& path)
{
    constexpr std::string_view dev = "/dev/";
    if (path.compare(0, dev.size(), dev) == 0 && path.size() > dev.size())
        return path.substr(dev.size());
    return path;
}

// Empty items are skipped, so "a;;b;" gives "a" and "b". The loop ends because start moves one
// past the end of the text after the last item.
std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as that would match at every position.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// System errors speak of files where the user thinks of ports: "No such file or directory" is
// shown as "No such port or directory". The port's name is left out of the replacement.
std::string couldNotOpen(const std::string& name, const std::string& errorText)
{
    return "Could not open " + name + ". " + replaceAll(errorText, "file", "port");
}

}  // namespace

SerialLink::SerialLink(SerialPortSystem& system, Clock& clock, Dialogs& dialogs, SettingsStore& settings)
    : system_(system), clock_(clock), dialogs_(dialogs), settings_(settings)
{
    for (int i = 0; i < kSlotCount; ++i) {
        slotAt(i).portIndex = i;
        slotAt(i).name = "COM" + std::to_string(i + 1);
    }
    const int saved = setting::kCurrentPort.value(settings_);
    // The saved number is used as an index, so one outside the table falls back to slot 0. The
    // saved path waits in savedPath_ until the first enumeration can look for it.
    current_ = validSlot(saved) ? saved : 0;
    savedPath_ = setting::kCurrentPortPath.value(settings_);
}

SerialLink::~SerialLink()
{
    saveCurrentPort();
    for (auto& s : slots_)
        s.device.reset();
    // The parked connection goes too, whatever the hold count says.
    kept_.reset();
}

// enumeratePorts() finds the port again by its path; the number matters only when the path is not
// listed.
void SerialLink::saveCurrentPort()
{
    setting::kCurrentPort.setValue(settings_, slotAt(current_).portIndex);
    setting::kCurrentPortPath.setValue(settings_, slotAt(current_).path);
}

// Rebuilds the slots in place from the system's ports, then the extra ports, then the network
// ports. Devices do not move with their ports, so rescanPorts() and addNetworkPort() call this
// only while the current port is closed.
void SerialLink::enumeratePorts(const PortEnumeration& options)
{
    // What each port was set to and learnt follows the port, wherever it lands in the menu.
    struct Kept {
        PortSettings settings;
        bool answeredWithoutBreak;
    };
    // Copied before take() overwrites the slots, and looked up there by path.
    std::vector<std::pair<std::string, Kept>> kept;
    for (int i = 0; i < portsFound_; ++i)
        kept.push_back({slotAt(i).path, {slotAt(i).settings, slotAt(i).answeredWithoutBreak}});
    const std::string currentPath = enumerated_ && current_ < portsFound_ ? slotAt(current_).path : savedPath_;
    const bool firstTime = !enumerated_;
    enumeration_ = options;
    enumerated_ = true;

    std::vector<std::string> candidates;
    if (options.includeSystemPorts)
        candidates = system_.candidatePorts();
    // Candidates below this index came from the system; the probe decision needs the border once
    // the extras are appended.
    const std::size_t systemCount = candidates.size();
    std::vector<std::string> extras = options.extraPorts;
    for (auto& p : splitList(setting::kExtraPorts.value(settings_)))
        extras.push_back(std::move(p));
    // Without the system ports the remembered network ports stay out as well, which is why
    // addNetworkPort() then passes its new path as an extra port.
    if (options.includeSystemPorts)
        for (auto& p : networkPorts())
            extras.push_back(std::move(p));
    // The first mention wins: an extra port that the system also lists keeps its system position
    // and is probed like one.
    for (auto& p : extras)
        if (std::find(candidates.begin(), candidates.end(), p) == candidates.end())
            candidates.push_back(std::move(p));

    int taken = 0;
    // Fills the next free slot, so callers must check that taken is below kSlotCount.
    auto take = [&](const std::string& path, int portIndex, bool available) {
        PortSlot& s = slotAt(taken++);
        s.portIndex = portIndex;
        s.path = path;
        s.name = portNameOf(path);
        const PortDescription d = system_.describe(path);
        s.kind = d.kind;
        s.stableName = d.stableName;
        s.available = available;
        s.settings = {};
        s.answeredWithoutBreak = false;
        for (const auto& [keptPath, k] : kept) {
            if (keptPath == path) {
                s.settings = k.settings;
                s.answeredWithoutBreak = k.answeredWithoutBreak;
            }
        }
    };
    for (std::size_t i = 0; i < candidates.size() && taken < kSlotCount; ++i) {
        // A port that exists but is busy is listed too: every candidate is one the system (or the
        // user) names as a serial port.
        // A network port is tried when it is used: probing would connect to the server each time.
        const bool probe = (i < systemCount || options.probeExtraPorts) && !NetworkAddress::isNetwork(candidates[i]);
        if (probe && system_.probe(candidates[i]) == PortProbe::Absent)
            continue;
        take(candidates[i], static_cast<int>(i), true);
        // Shown as the last slot fills, and only in the first enumeration, so that a rescan does
        // not repeat it.
        if (taken == kSlotCount && options.showLimitMessage && firstTime)
            dialogs_.inform("20 com port registry entries were found. Only first 20 validated will be available to Rigwell",
                            MessageIcon::Information);
    }
    // The current port stays chosen while it is unplugged, so that it works again when it is back.
    bool currentFound = false;
    for (int i = 0; i < taken && !currentFound; ++i)
        currentFound = slotAt(i).path == currentPath;
    // The index one past the candidates cannot coincide with that of a listed port.
    if (!firstTime && !currentPath.empty() && !currentFound && taken < kSlotCount)
        take(currentPath, static_cast<int>(candidates.size()), false);
    portsFound_ = taken;
    // Slots past the end get their placeholder values back, or a shorter list would leave ports of
    // the previous one behind.
    for (int i = taken; i < kSlotCount; ++i) {
        slotAt(i).portIndex = i;
        slotAt(i).path.clear();
        slotAt(i).name = "COM" + std::to_string(i + 1);
        slotAt(i).kind = PortKind::Serial;
        slotAt(i).stableName.clear();
        slotAt(i).available = true;
        slotAt(i).settings = {};
        slotAt(i).answeredWithoutBreak = false;
    }

    for (int i = 0; i < taken; ++i) {
        if (!currentPath.empty() && slotAt(i).path == currentPath) {
            // Listeners hear of it when the port has moved to another slot or is missing. A port
            // found in its old place causes no notice.
            const bool changed = i != current_ || !slotAt(i).available;
            current_ = i;
            if (!firstTime && changed)
                notifyPortChanged();
            return;
        }
    }
    // Reached when the wanted path is empty or not listed. An index still within the list stays;
    // otherwise slot 0 is chosen, which is a placeholder if no port was found.
    if (current_ >= taken)
        selectPort(0);
}

void SerialLink::rescanPorts()
{
    if (!enumerated_ || currentPortOpen())
        return;
    const bool wasAvailable = slotAt(current_).available;
    enumeratePorts(enumeration_);
    // A port that comes back into the same slot is no change to enumeratePorts(), so its return is
    // noticed here.
    if (wasAvailable != slotAt(current_).available)
        notifyPortChanged();
}

// Entries that do not parse and repeats are skipped. addNetworkPort() puts the newest first, so
// cutting the list drops the oldest.
std::vector<std::string> SerialLink::networkPorts() const
{
    std::vector<std::string> ports;
    for (auto& p : splitList(setting::kNetworkPorts.value(settings_)))
        if (NetworkAddress::parse(p) && std::find(ports.begin(), ports.end(), p) == ports.end())
            ports.push_back(std::move(p));
    if (ports.size() > kRememberedNetworkPorts)
        ports.resize(kRememberedNetworkPorts);
    return ports;
}

bool SerialLink::addNetworkPort(const std::string& text, std::string& error)
{
    const auto address = NetworkAddress::parse(text, &error);
    if (!address)
        return false;
    // The parsed address's own text is stored and compared, not what was typed.
    const std::string path = address->text();
    std::vector<std::string> ports = networkPorts();
    // Removing the path before inserting it moves a known address to the front instead of listing
    // it twice.
    ports.erase(std::remove(ports.begin(), ports.end(), path), ports.end());
    ports.insert(ports.begin(), path);
    if (ports.size() > kRememberedNetworkPorts)
        ports.resize(kRememberedNetworkPorts);
    std::string list;
    for (const auto& p : ports)
        list += (list.empty() ? "" : ";") + p;
    // Stored before enumerating, because enumeratePorts() reads the setting. The address therefore
    // stays remembered even when false is returned below.
    setting::kNetworkPorts.setValue(settings_, list);
    if (currentPortOpen()) {
        error = "a port is in use";
        return false;
    }
    PortEnumeration options = enumeration_;
    if (std::find(options.extraPorts.begin(), options.extraPorts.end(), path) == options.extraPorts.end() &&
        !options.includeSystemPorts)
        options.extraPorts.push_back(path);
    enumeratePorts(options);
    // The path is missing from the slots when they filled up before its turn came.
    for (int i = 0; i < portsFound_; ++i) {
        if (slotAt(i).path == path) {
            selectPort(i);
            return true;
        }
    }
    error = "all 20 port slots are taken";
    return false;
}

// An open device answers for itself; for a closed port the kind found by the enumeration decides.
bool SerialLink::currentCarriesBreak() const
{
    const PortSlot& s = slotAt(current_);
    return s.device ? s.device->carriesBreak() : s.kind != PortKind::RawTcp;
}

bool SerialLink::checkCurrentGone()
{
    return checkGone(current().device.get());
}

void SerialLink::selectPort(int slot)
{
    if (!validSlot(slot))
        return;
    current_ = slot;
    // The mode follows what was learnt about this port, not about the one chosen before.
    bluetoothMode_ = slotAt(slot).answeredWithoutBreak;
    notifyPortChanged();
}

void SerialLink::notifyPortChanged()
{
    if (onPortChanged)
        onPortChanged();
}

PortSettings SerialLink::portSettings(int slot) const
{
    return validSlot(slot) ? slotAt(slot).settings : PortSettings{};
}

bool SerialLink::setPortSettings(int slot, const PortSettings& settings)
{
    if (!validSlot(slot))
        return false;
    PortSlot& s = slotAt(slot);
    const PortSettings recorded = settings.normalized();
    // An open device must accept the settings before they are recorded, so a refusal keeps the old
    // ones. checkGone() is asked for the current slot only, since it closes and names the current
    // port.
    if (s.device && !s.device->apply(recorded.lineSettings())) {
        if (slot == current_)
            checkGone(s.device.get());
        return false;
    }
    s.settings = recorded;
    notifyPortChanged();
    return true;
}

bool SerialLink::openCurrentPort()
{
    PortSlot& s = current();
    if (s.device)
        return true;
    wentAway_ = false;
    int error = 0;
    // A parked connection to the same path is used before a new one is opened.
    std::unique_ptr<SerialDevice> device = takeKept(s.path);
    if (!device)
        device = system_.open(s.path, error);
    if (!device) {
        std::string text = system_.openFailureAdvice(s.path, s.name, error);
        if (text.empty())
            text = couldNotOpen(s.name, systemErrorText(error));
        showCommMessage(text, false);
        return false;
    }
    // Settings the device refuses leave the port closed without a message; the connect then fails
    // at its first port operation and says so.
    if (!device->apply(s.settings.lineSettings()))
        return true;
    // Bytes that arrived before this open, such as leftovers on a parked connection, must not
    // reach the receiver as part of the new exchange.
    device->discardInput();
    s.device = std::move(device);
    return true;
}

// The device must be the current slot's. After true the caller must not touch the pointer again,
// since closing the port can destroy the device.
bool SerialLink::checkGone(SerialDevice* device)
{
    if (device == nullptr)
        return false;
    // A device that can say why (a server that closed) says so; otherwise the port is one that
    // cannot be opened any more.
    std::string text = device->lostReason();
    if (text.empty() && device->goneError() != 0)
        text = couldNotOpen(current().name, systemErrorText(device->goneError()));
    if (text.empty())
        return false;
    // The text was built first because it comes from the device that closing may destroy. The next
    // openCurrentPort() clears wentAway_.
    closeCurrentPort();
    wentAway_ = true;
    showCommMessage(text, false);
    return true;
}

std::unique_ptr<SerialDevice> SerialLink::takeKept(const std::string& path)
{
    // Taken out in every case, so a connection to another path is closed here rather than left
    // parked.
    std::unique_ptr<SerialDevice> device = std::move(kept_);
    // A server that closed the connection meanwhile (an idle time-out, another client) is
    // connected to again.
    if (device && (keptPath_ != path || device->bytesAvailable() < 0 || !device->lostReason().empty()))
        device.reset();
    return device;
}

// Pairs with one earlier hold; when the last is released, a parked connection closes.
void SerialLink::releaseHold()
{
    if (--holds_ == 0)
        kept_.reset();
}

void SerialLink::closeCurrentPort()
{
    PortSlot& s = current();
    // What closing would achieve, the next open does on the kept connection: the input discarded,
    // the settings applied (sent to an RFC 2217 server), the receive state reset here.
    if (s.device && holds_ > 0 && NetworkAddress::isNetwork(s.path) && s.device->lostReason().empty()) {
        kept_ = std::move(s.device);
        keptPath_ = s.path;
    }
    s.device.reset();
    // Done even if no device was open, so that a partly received message does not run into the
    // next session.
    if (receiver_)
        receiver_->resetReceiver();
}

// Called before the stream is written: readAvailable() measures progress from the count that
// starts at zero here.
void SerialLink::announceSending(std::size_t streamBytes)
{
    progress_.sending(streamBytes);
    writtenSinceAnnounce_ = 0;
}

std::uint32_t SerialLink::currentBaudRate() const
{
    return PortSettings::baudRateOfCode(portSettings(current_).baudCode);
}

bool SerialLink::waitForInput(std::int64_t ms)
{
    SerialDevice* device = current().device.get();
    if (!device) {
        // Without a device the time still passes, so a caller that polls in a loop does not spin.
        clock_.sleepMs(ms);
        return false;
    }
    return device->waitForInput(clock_, ms);
}

void SerialLink::readAvailable()
{
    SerialDevice* device = current().device.get();
    if (!device)
        return;
    if (progress_.active()) {
        const long queued = device->outputQueued();
        // What was written less what still waits has gone out: 300 written and 120 queued make 180
        // sent. A queue longer than the count still holds earlier bytes; it is skipped, as the
        // unsigned subtraction would wrap.
        if (queued >= 0 && static_cast<std::size_t>(queued) <= writtenSinceAnnounce_)
            progress_.sentBytes(writtenSinceAnnounce_ - static_cast<std::size_t>(queued));
    }
    const long queued = device->bytesAvailable();
    if (queued < 0)
        checkGone(device);
    if (queued <= 0)
        return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(queued));
    // End of file or an error (a device that went away) reads nothing; the exchange then runs
    // into its time-out as with a silent receiver.
    const long got = device->read(bytes.data(), bytes.size());
    if (got < 0)
        checkGone(device);
    if (got <= 0)
        return;
    dataReceived_ = true;
    const std::size_t n = static_cast<std::size_t>(got);
    // Only the bytes actually read are fed, the last piece being the remainder. receiver_ is
    // tested each round, so feeding stops if it is cleared meanwhile.
    for (std::size_t at = 0; at < n && receiver_; at += kReadChunk)
        receiver_->feedBytes(bytes.data() + at, std::min(kReadChunk, n - at), ReceiveSource::Port);
}

// Returns 0 once all bytes are accepted, which may still be waiting in the output queue; otherwise
// kNotOpen or kWriteFailed.
int SerialLink::writeBytes(const std::uint8_t* bytes, std::size_t n)
{
    SerialDevice* device = current().device.get();
    if (!device)
        return kNotOpen;
    std::size_t done = 0;
    // Counts tries in a row without progress. Any accepted byte resets it, so a slow line goes on
    // and only a stuck one fails.
    int stalled = 0;
    while (done < n) {
        const long written = device->write(bytes + done, n - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            writtenSinceAnnounce_ += static_cast<std::size_t>(written);
            stalled = 0;
            continue;
        }
        // A full output queue: retry a while, then give up. A line that went away: at once.
        if ((written < 0 && checkGone(device)) || ++stalled > kWriteRetries)
            return kWriteFailed;
        clock_.sleepMs(kWriteRetryPauseMs);
    }
    return 0;
}

bool SerialLink::transmitQueueEmpty()
{
    SerialDevice* device = current().device.get();
    // No device, or one that has gone, counts as empty, so that a wait for the queue to drain can
    // end.
    if (!device)
        return true;
    // The queue is asked first because checkGone() may destroy the device.
    const bool empty = device->outputQueueEmpty();
    return checkGone(device) || empty;
}

bool SerialLink::sendBreak()
{
    SerialDevice* device = current().device.get();
    if (!device || !device->setBreak(true)) {
        checkGone(device);
        return false;
    }
    // The break must stay on for its full time before it is switched off.
    clock_.waitUntilPast(clock_.nowMs() + kBreakMs);
    if (!device->setBreak(false) && checkGone(device))
        return false;
    // Output still queued is dropped, and the pause that follows keeps the next bytes apart from
    // the break.
    device->discardOutput();
    clock_.waitUntilPast(clock_.nowMs() + kAfterBreakMs);
    return true;
}

std::string SerialLink::systemErrorText(int error) const
{
    return system_.errorText(error);
}

void SerialLink::showCommMessage(const std::string& text, bool information)
{
    // An empty text stands for a corrupted transfer. Only errors get the heading, and the caption
    // is set, cut to 49 characters, only while there is an owner.
    std::string shown = text.empty() ? "Data was corrupted during transfer. Please retry this operation." : text;
    if (!information)
        shown = "Communications Error:\n\n" + shown;
    const std::string caption = owner_ ? std::string(kMainWindowTitle).substr(0, 49) : std::string();
    dialogs_.inform(shown, information ? MessageIcon::Information : MessageIcon::Error, caption);
}

// Recorded with the slot only: selectPort() copies it into bluetoothMode_, and enumeratePorts()
// carries it along with the port's path.
void SerialLink::setAnsweredWithoutBreak(int slot, bool answered)
{
    if (validSlot(slot))
        slotAt(slot).answeredWithoutBreak = answered;
}

}  // namespace rigwell

#pragma once

#include "comm/PortSlot.h"
#include "comm/TransferProgress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rigwell {

class Clock;
class Dialogs;
class ExchangeOwner;
class ReceiveStateMachine;
class SerialPortSystem;
class SettingsStore;

// Which ports enumeratePorts takes.
struct PortEnumeration {
    std::vector<std::string> extraPorts;  // named by --port=PATH; "Ports"/"Extra" is added
    bool includeSystemPorts = true;
    bool showLimitMessage = true;  // false under the batch and report-only options
    bool probeExtraPorts = true;   // false: take the extra ports as named, even if they cannot be opened now
};

// The one serial communication object: 20 port slots, the current port, the exchange owner and the
// flags that connecting keeps per link and per port. Everything runs on the user interface thread;
// reading happens only when the exchange engine polls.
class SerialLink {
public:
    static constexpr int kSlotCount = 20;
    static constexpr std::size_t kReadChunk = 550;
    static constexpr int kWriteRetries = 50;     // writes in a row that make no progress
    static constexpr int kWriteRetryPauseMs = 10;
    static constexpr int kNotOpen = -3;
    static constexpr int kWriteFailed = -1;
    static constexpr std::int64_t kBreakMs = 350;
    static constexpr std::int64_t kAfterBreakMs = 1000;

    // Reads "Ports"/"Current" (and the device path beside it) from the settings.
    SerialLink(SerialPortSystem& system, Clock& clock, Dialogs& dialogs, SettingsStore& settings);
    // Writes the current port to the settings and closes any open port.
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Fills the slots from the system's ports, the extra ones and the remembered network ports, in
    // that order, at most 20.
    void enumeratePorts(const PortEnumeration& options = {});
    // Fills the slots again with the same options, for ports that came or went since: each port
    // keeps its settings and connect flags, and the current port stays current, marked unavailable
    // while its device is gone. Does nothing while the current port is open.
    void rescanPorts();
    // Remembers a network port ("rfc2217://HOST:PORT", "tcp://HOST:PORT") among the last few in the
    // settings, lists it and makes it current; false (with the reason) for a text that is none.
    bool addNetworkPort(const std::string& text, std::string& error);
    // The remembered network ports, the last one used first.
    std::vector<std::string> networkPorts() const;
    static constexpr std::size_t kRememberedNetworkPorts = 5;
    // How many slots enumeratePorts filled.
    int portsFound() const { return portsFound_; }
    const PortSlot& slot(int index) const { return slots_.at(static_cast<std::size_t>(index)); }

    // Ignored unless 0 <= slot < 20.
    void selectPort(int slot);
    int currentSlot() const { return current_; }
    std::string currentPortName() const { return slotAt(current_).name; }
    // Port index + 1 of the current slot.
    int comNumber() const { return slotAt(current_).portIndex + 1; }

    PortSettings portSettings(int slot) const;
    // Applies the settings to the slot's open port and records them; a closed port only records.
    bool setPortSettings(int slot, const PortSettings& settings);

    // Opens the current port: its recorded settings applied, its input discarded. A network
    // connection kept by a hold for the same port is taken again instead of connecting anew.
    bool openCurrentPort();
    // Closes the current port (if open) and resets the receive state. While a hold is taken, a
    // network port's connection is kept for the next open of the same port.
    void closeCurrentPort();

    // Taken for an operation that closes and opens the same port between its exchanges (the
    // directory, then the file): a network port keeps one connection for all of them, where
    // connecting anew would cost a connection and the server's device open each time. A serial
    // device closes as always. Releasing the last hold closes the connection kept.
    class ConnectionHold {
    public:
        explicit ConnectionHold(SerialLink& link) : link_(link) { ++link_.holds_; }
        ~ConnectionHold() { link_.releaseHold(); }
        ConnectionHold(const ConnectionHold&) = delete;
        ConnectionHold& operator=(const ConnectionHold&) = delete;

    private:
        SerialLink& link_;
    };
    // A connection kept by a hold while its port is closed.
    bool keepsConnection() const { return kept_ != nullptr; }
    bool currentPortOpen() const { return slotAt(current_).isOpen(); }
    // The current port's device went away since it was opened: that was said once ("Could not
    // open ..."), and the port is closed. The exchange in progress ends as reported.
    bool portWentAway() const { return wentAway_; }
    const PortSlot& currentPort() const { return slotAt(current_); }
    // False for a port that carries bytes only (raw TCP): the connect starts with the request.
    bool currentCarriesBreak() const;
    // Whether the open port's device has gone away: said once, and the port is closed (see
    // portWentAway). True when it had.
    bool checkCurrentGone();

    // Reads whatever has arrived and feeds it to the receive state machine in chunks of 550 bytes.
    void readAvailable();
    // 0 when every byte was written; -3 when the port is not open; -1 when writes kept failing.
    int writeBytes(const std::uint8_t* bytes, std::size_t n);
    int writeBytes(const std::vector<std::uint8_t>& bytes) { return writeBytes(bytes.data(), bytes.size()); }
    bool transmitQueueEmpty();
    // Lets at most ms pass, ending early when input has arrived on the open port; true when it has.
    bool waitForInput(std::int64_t ms);
    // The break on the current port: 350 ms of break, the output discarded, then 1000 ms of quiet.
    bool sendBreak();
    std::string systemErrorText(int error) const;

    // A communication message: errors get the "Communications Error:" prefix.
    void showCommMessage(const std::string& text, bool information);

    void setOwner(ExchangeOwner* owner) { owner_ = owner; }
    ExchangeOwner* owner() const { return owner_; }

    void setReceiver(ReceiveStateMachine* receiver) { receiver_ = receiver; }

    // The page transfer in progress; a sender announces its page stream before writing it, and
    // every poll counts what has left the output queue.
    TransferProgress& progress() { return progress_; }
    const TransferProgress& progress() const { return progress_; }
    void announceSending(std::size_t streamBytes);
    // The line rate of the current port; 0 when its code has no rate this layer sets.
    std::uint32_t currentBaudRate() const;

    bool bluetoothMode() const { return bluetoothMode_; }
    void setBluetoothMode(bool on) { bluetoothMode_ = on; }
    bool answeredWithoutBreak(int slot) const { return slots_.at(static_cast<std::size_t>(slot)).answeredWithoutBreak; }
    void setAnsweredWithoutBreak(int slot, bool answered);
    bool dataReceived() const { return dataReceived_; }
    void clearDataReceived() { dataReceived_ = false; }

    // Asks the main window to refresh its status bar.
    std::function<void()> onPortChanged;
    void notifyPortChanged();

    // Writes "Ports"/"Current" and the current device path.
    void saveCurrentPort();

private:
    void releaseHold();
    // The connection kept for path, when it still works; any other kept connection is closed.
    std::unique_ptr<SerialDevice> takeKept(const std::string& path);
    // After an operation on the device: when it has gone away, says so and closes the port; true then.
    bool checkGone(SerialDevice* device);
    PortSlot& current() { return slotAt(current_); }
    // Slots are numbered as the menu counts them; a number is checked before it is used.
    PortSlot& slotAt(int index) { return slots_[static_cast<std::size_t>(index)]; }
    const PortSlot& slotAt(int index) const { return slots_[static_cast<std::size_t>(index)]; }
    bool validSlot(int slot) const { return slot >= 0 && slot < kSlotCount; }

    SerialPortSystem& system_;
    Clock& clock_;
    Dialogs& dialogs_;
    SettingsStore& settings_;
    std::array<PortSlot, kSlotCount> slots_;
    int current_ = 0;
    int portsFound_ = 0;
    std::string savedPath_;
    PortEnumeration enumeration_;
    bool enumerated_ = false;
    ExchangeOwner* owner_ = nullptr;
    ReceiveStateMachine* receiver_ = nullptr;
    bool bluetoothMode_ = false;
    bool dataReceived_ = false;
    bool wentAway_ = false;
    TransferProgress progress_;
    std::size_t writtenSinceAnnounce_ = 0;
    int holds_ = 0;
    std::string keptPath_;
    std::unique_ptr<SerialDevice> kept_;
};

}  // namespace rigwell

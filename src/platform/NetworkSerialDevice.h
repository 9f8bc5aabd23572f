#pragma once

#include "comm/PortAddress.h"
#include "comm/Rfc2217Client.h"
#include "comm/SerialDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace rigwell {

// A receiver behind a serial server: a TCP connection that carries the line's bytes, raw or inside
// a Telnet session with the COM-PORT option (RFC 2217), where the line settings, the break and the
// purges travel to the server too. Non-blocking like the serial devices: nothing here waits except
// connecting.
class NetworkSerialDevice : public SerialDevice {
public:
    // Error codes beside errno's for what a connect can meet.
    static constexpr int kUnknownHost = 0x10001;
    static constexpr int kNoComPort = 0x10002;
    static constexpr int kResolveTimeout = 0x10003;
    static constexpr int kConnectTimeoutMs = 2500;

    // Resolves the host (IPv4 and IPv6), connects within the time-out and, for RFC 2217, waits in
    // the same time for the server to take the COM-PORT option. Nothing on failure, with the error.
    static std::unique_ptr<NetworkSerialDevice> connect(const NetworkAddress& address, int& error,
                                                       int timeoutMs = kConnectTimeoutMs);
    // The sentence for a failed connect: what the network answered, in words.
    static std::string failureText(const NetworkAddress& address, int error);

    ~NetworkSerialDevice() override;
    NetworkSerialDevice(const NetworkSerialDevice&) = delete;
    NetworkSerialDevice& operator=(const NetworkSerialDevice&) = delete;

    bool apply(const SerialLineSettings& settings) override;
    bool setBreak(bool on) override;
    long bytesAvailable() override;
    long read(std::uint8_t* bytes, std::size_t n) override;
    long write(const std::uint8_t* bytes, std::size_t n) override;
    bool outputQueueEmpty() override;
    long outputQueued() override;
    bool waitForInput(Clock& clock, std::int64_t ms) override;
    void discardInput() override;
    void discardOutput() override;
    bool carriesBreak() const override { return address_.kind != PortKind::RawTcp; }
    std::string lostReason() const override { return lost_; }

    const Rfc2217Client& telnet() const { return telnet_; }

private:
    NetworkSerialDevice(int fd, NetworkAddress address);

    bool rfc2217() const { return address_.kind == PortKind::Rfc2217; }
    // Reads what the socket holds, answers the server's negotiation and keeps the data.
    void pump();
    // Sends what waits; true when nothing is left.
    bool flush();
    // Queues bytes of the session (never split by a short write) and sends what it can.
    void sendControl(const std::vector<std::uint8_t>& bytes);
    void lose(const std::string& why);

    int fd_;
    NetworkAddress address_;
    Rfc2217Client telnet_;
    std::vector<std::uint8_t> input_;    // the line's data, taken out of the session
    std::vector<std::uint8_t> pending_;  // encoded bytes the socket has not taken yet
    std::string lost_;
};

}  // namespace rigwell

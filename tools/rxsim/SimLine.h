#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell::rxsim {

// What arrived on the line.
struct SimInput {
    std::vector<std::uint8_t> bytes;
    bool breakSeen = false;  // a break condition (on a pseudo-terminal: the computer's output discard)
    bool closed = false;     // the line is gone
};

// The receiver's end of the line: the master side of a pseudo-terminal in packet mode, whose slave
// the program opens, or a real serial device. On a pseudo-terminal a break does not travel; the
// program discards its output right after every break, which the master sees as TIOCPKT_FLUSHWRITE.
// A serial server in front of the slave (ser2net) flushes both queues when it closes the device,
// which is no break (see takeFlush).
// The slave descriptor stays open here, so that the program closing it does not hang up the line.
class SimLine {
public:
    ~SimLine();

    // A new pseudo-terminal; false with a message on failure.
    bool openPseudoTerminal(std::string& error);
    // A serial device, raw, 9600 8N1, with breaks marked in the input (PARMRK).
    bool openDevice(const std::string& path, std::string& error);
    // A serial server of its own on 127.0.0.1: Telnet with the COM-PORT option (RFC 2217), one
    // client at a time; the line settings, the break and the purges arrive as commands. The path is
    // "rfc2217://127.0.0.1:PORT".
    bool listenRfc2217(int port, std::string& error);

    // The path the program is to open.
    const std::string& path() const { return path_; }
    // What to wait on: the line, or the listening socket while no client is connected.
    int fd() const { return listenFd_ >= 0 && fd_ < 0 ? listenFd_ : fd_; }
    // What the last read saw beyond bytes and breaks, for the log (a client, a command).
    std::vector<std::string> takeNotes();

    // Reads what is there (call when fd() is readable).
    SimInput read();
    // Writes all bytes; with pacing, at the line's current baud rate.
    bool write(const std::vector<std::uint8_t>& bytes, bool pace);
    // The baud rate the line is set to (the program sets it on the slave side).
    std::uint32_t baudRate() const;

private:
    SimInput readTelnet();
    void telnetCommand(std::uint8_t verb, std::uint8_t option);
    void telnetSubnegotiation(SimInput& in);
    bool writeAll(const std::uint8_t* bytes, std::size_t n);
    // A pseudo-terminal's packet status: true when it shows a break. A flush of both queues is one
    // when the line stands at 9600 baud throughout the 20 ms after it.
    bool takeFlush(std::uint8_t status);
    static constexpr long long kFlushPairMs = 20;

    int fd_ = -1;
    int listenFd_ = -1;
    // The Telnet session's parse state and what the client set.
    int telnetState_ = 0;
    std::uint8_t telnetVerb_ = 0;
    std::vector<std::uint8_t> subnegotiation_;
    std::uint32_t telnetBaud_ = 9600;
    long long breakOnAtMs_ = -1;
    std::vector<std::string> notes_;
    int slaveFd_ = -1;
    bool pseudoTerminal_ = false;
    long long inputFlushAtMs_ = -1;
    bool pendingMark_ = false;  // PARMRK escapes split across reads
    std::vector<std::uint8_t> mark_;
    std::string path_;
};

}  // namespace rigwell::rxsim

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
// The slave descriptor stays open here, so that the program closing it does not hang up the line.
class SimLine {
public:
    ~SimLine();

    // A new pseudo-terminal; false with a message on failure.
    bool openPseudoTerminal(std::string& error);
    // A serial device, raw, 9600 8N1, with breaks marked in the input (PARMRK).
    bool openDevice(const std::string& path, std::string& error);

    // The path the program is to open.
    const std::string& path() const { return path_; }
    int fd() const { return fd_; }

    // Reads what is there (call when fd() is readable).
    SimInput read();
    // Writes all bytes; with pacing, at the line's current baud rate.
    bool write(const std::vector<std::uint8_t>& bytes, bool pace);
    // The baud rate the line is set to (the program sets it on the slave side).
    std::uint32_t baudRate() const;

private:
    int fd_ = -1;
    int slaveFd_ = -1;
    bool pseudoTerminal_ = false;
    bool pendingMark_ = false;  // PARMRK escapes split across reads
    std::vector<std::uint8_t> mark_;
    std::string path_;
};

}  // namespace rigwell::rxsim

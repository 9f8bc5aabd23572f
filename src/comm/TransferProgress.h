#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rigwell {

// What a page transfer has moved so far: the pages of an application file sent to the receiver
// (counted as their bytes leave the output queue) or received from it. The serial link keeps it
// for the wait window and the command line's progress line; each exchange's end clears it.
class TransferProgress {
public:
    // A page on the wire: frame of 9 bytes around at most 245 bytes of the file.
    static constexpr std::size_t kFullPageBytes = 254;

    // A page stream of this many bytes is about to be written.
    void sending(std::size_t streamBytes);
    // Of the stream, this many bytes have left the output queue.
    void sentBytes(std::size_t bytes);
    // One application file page taken from the receiver: its index and the last index it names.
    void pageReceived(int index, int lastIndex, std::size_t bytes);
    void setBaudRate(std::uint32_t baud) { baud_ = baud; }
    void clear();

    bool active() const { return sendTotal_ > 0 || received_ > 0; }
    int pagesDone() const;
    int pagesTotal() const;
    std::size_t bytesDone() const { return sendTotal_ > 0 ? sent_ : receivedBytes_; }

    // "page 3 of 12" for the wait window; "" while nothing moves.
    std::string pageText() const;
    // "Sending page 3 of 12, 762 of 2980 bytes at 9600 baud" for the command line; "" while nothing moves.
    std::string line() const;

private:
    std::size_t sendTotal_ = 0;
    std::size_t sent_ = 0;
    int received_ = 0;
    int lastIndex_ = -1;
    std::size_t receivedBytes_ = 0;
    std::uint32_t baud_ = 0;
};

}  // namespace rigwell

/*
 * Counts the pages and bytes of a transfer in either direction and words them for display. A
 * nonzero stream size marks a send; otherwise the received counts are used.
 */
#include "comm/TransferProgress.h"

#include <algorithm>

namespace rigwell {

void TransferProgress::sending(std::size_t streamBytes)
{
    clear();
    sendTotal_ = streamBytes;
}

void TransferProgress::sentBytes(std::size_t bytes)
{
    // Held between the highest count so far and the stream size, so the display does not run
    // backwards.
    if (sendTotal_ > 0)
        sent_ = std::min(std::max(sent_, bytes), sendTotal_);
}

void TransferProgress::pageReceived(int index, int lastIndex, std::size_t bytes)
{
    // Index 0 starts a new file, so the counts restart.
    if (index == 0) {
        received_ = 0;
        receivedBytes_ = 0;
    }
    ++received_;
    lastIndex_ = lastIndex;
    receivedBytes_ += bytes;
}

void TransferProgress::clear()
{
    // The line rate outlives the transfer, so it is carried over the reset.
    const std::uint32_t baud = baud_;
    *this = TransferProgress();
    baud_ = baud;
}

int TransferProgress::pagesTotal() const
{
    // Rounds up: 2980 bytes are 11 full pages and a short one, so 12.
    if (sendTotal_ > 0)
        return static_cast<int>((sendTotal_ + kFullPageBytes - 1) / kFullPageBytes);
    return lastIndex_ + 1;
}

int TransferProgress::pagesDone() const
{
    if (sendTotal_ > 0)
        return sent_ == sendTotal_ ? pagesTotal() : static_cast<int>(sent_ / kFullPageBytes);
    return received_;
}

std::string TransferProgress::pageText() const
{
    if (!active())
        return {};
    return "page " + std::to_string(pagesDone()) + " of " + std::to_string(pagesTotal());
}

std::string TransferProgress::line() const
{
    if (!active())
        return {};
    std::string text = (sendTotal_ > 0 ? "Sending " : "Receiving ") + pageText() + ", " + std::to_string(bytesDone());
    if (sendTotal_ > 0)
        text += " of " + std::to_string(sendTotal_);
    text += " bytes";
    if (baud_ > 0)
        text += " at " + std::to_string(baud_) + " baud";
    return text;
}

}  // namespace rigwell

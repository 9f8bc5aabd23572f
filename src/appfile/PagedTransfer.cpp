/*
 * Joins the pages of a paged transfer and hands the result to a derived class. A page that passes
 * the checks adds its data to buffer_, and the last page sends the joined bytes to finishTransfer.
 * A broken rule ends in fail, which empties the buffer, so the next transfer has to begin at page
 * 0.
 */
#include "appfile/PagedTransfer.h"

namespace rigwell {

namespace {
constexpr std::size_t kPageHeader = 3;  // transaction number, page index, last page index
constexpr std::uint8_t kNoTransaction = 255;
}  // namespace

PagedTransfer::PagedTransfer(std::size_t bufferSize) : bufferSize_(bufferSize)
{
    buffer_.reserve(bufferSize_);
}

PageResult PagedTransfer::takePage(const std::uint8_t* payload, std::size_t n)
{
    if (n < kPageHeader)
        return fail();
    const std::uint8_t transaction = payload[0];
    const std::uint8_t index = payload[1];
    const std::uint8_t last = payload[2];
    std::span<const std::uint8_t> data(payload + kPageHeader, n - kPageHeader);

    if (index == 0) {
        buffer_.clear();
        inTransfer_ = true;
        // startTransfer may shorten data from the front, so the size check and the append below
        // see what remains.
        if (!startTransfer(data))
            return fail();
    } else if (!inTransfer_ || transaction == kNoTransaction || transaction != transactionNumber_ ||
               index != pageIndex_ + 1 || index > last) {
        return fail();
    }
    transactionNumber_ = transaction;
    pageIndex_ = index;

    if (buffer_.size() + data.size() >= bufferSize_)
        return fail();
    buffer_.insert(buffer_.end(), data.begin(), data.end());

    if (index != last)
        return PageResult::MorePagesExpected;
    if (!finishTransfer(buffer_))
        return fail();
    buffer_.clear();
    inTransfer_ = false;
    return PageResult::Complete;
}

void PagedTransfer::dropPartialTransfer()
{
    if (inTransfer_)
        fail();
}

PageResult PagedTransfer::fail()
{
    // Copied before the flag is cleared, or transferFailed would be told false.
    const bool started = inTransfer_;
    buffer_.clear();
    inTransfer_ = false;
    transferFailed(started);
    return PageResult::Failed;
}

}  // namespace rigwell

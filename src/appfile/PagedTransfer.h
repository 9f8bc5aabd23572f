#pragma once

#include "appfile/PageSink.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rigwell {

// The page rules shared by application file pages (0x64) and directory pages (0x67). Each page's
// payload starts with the transaction number, the page index and the index of the last page. Page 0
// starts a transfer (replacing one in progress); every later page must carry the transfer's
// transaction number (never 255) and the next index, not beyond the last. The joined page bytes
// must stay below the buffer size. The taker says what page 0 holds in front of its joined bytes
// and what the joined bytes make once the last page is in.
class PagedTransfer : public PageSink {
public:
    PageResult takePage(const std::uint8_t* payload, std::size_t n) final;
    void dropPartialTransfer() final;

    bool transferInProgress() const { return inTransfer_; }

protected:
    explicit PagedTransfer(std::size_t bufferSize);

    // Page 0 has arrived: takes what comes before the joined bytes off the front of data. False
    // fails the transfer.
    virtual bool startTransfer(std::span<const std::uint8_t>& data) = 0;
    // The last page is in: the joined bytes of every page. False: they do not make a whole
    // transfer (say, the last record is cut off), which fails it.
    virtual bool finishTransfer(std::span<const std::uint8_t> joined) = 0;
    // The transfer failed or was dropped; started: page 0 had been taken.
    virtual void transferFailed(bool started) { (void)started; }

private:
    PageResult fail();

    std::size_t bufferSize_;
    std::vector<std::uint8_t> buffer_;
    bool inTransfer_ = false;
    std::uint8_t transactionNumber_ = 0;
    std::uint8_t pageIndex_ = 0;
};

}  // namespace rigwell

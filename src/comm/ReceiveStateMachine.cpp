#include "comm/ReceiveStateMachine.h"

#include "comm/Frame.h"
#include "comm/HandshakeReplySink.h"
#include "comm/IdentificationSink.h"
#include "comm/PageSink.h"
#include "comm/ReceiveControl.h"

#include <algorithm>

namespace rigwell {

namespace {

// Result codes of the file-operation reply (payload byte 1) for results 1 to 5.
int fileResultCode(std::uint8_t result, int deviceType)
{
    switch (result) {
    case 1: return 0;
    case 2: return 12;
    case 3: return 13;
    case 4: return 14;
    case 5: return 15;
    default: return deviceType == 2 ? 11 : 16;
    }
}

}  // namespace

std::size_t ReceiveStateMachine::feedBytes(const std::uint8_t* bytes, std::size_t n, ReceiveSource source)
{
    source_ = source;
    n = std::min(n, kMaxChunk);
    for (std::size_t i = 0; i < n; ++i)
        feedByte(bytes[i]);
    return n;
}

void ReceiveStateMachine::resetReceiver()
{
    buffer_.fill(0);
    count_ = 0;
    inPacket_ = false;
    expectedLength_ = 0;
    lastPacketType_ = 0;
    if (filePages_)
        filePages_->dropPartialTransfer();
    if (directoryPages_)
        directoryPages_->dropPartialTransfer();
}

void ReceiveStateMachine::abandonFrame()
{
    inPacket_ = false;
    count_ = 0;
    lastPacketType_ = 0;
}

void ReceiveStateMachine::feedByte(std::uint8_t b)
{
    buffer_[count_++] = b;
    if (!inPacket_) {
        count_ = b == kStx ? 1 : 0;
        if (b == kStx) {
            inPacket_ = true;
            lastPacketType_ = 0;
        } else if (source_ == ReceiveSource::Port && b == kAck) {
            finish(0);
        } else if (source_ == ReceiveSource::Port && b == kNak) {
            finish(control_ && control_->negativeAcknowledgeMode() ? 25 : 2);
        }
        return;
    }
    if (count_ < 4)
        return;
    if (count_ == 4) {
        expectedLength_ = static_cast<std::size_t>(buffer_[3]) + Frame::kOverhead;
        return;
    }
    if (count_ > expectedLength_ || count_ >= kBufferSize) {
        abandonFrame();
        return;
    }
    if (count_ < expectedLength_ || b != kEtx)
        return;
    const std::uint8_t sum = Frame::checksum(buffer_.data() + 1, count_ - 3);
    if (sum != buffer_[count_ - 2]) {
        inPacket_ = false;
        count_ = 0;
        return;
    }
    dispatch();
    inPacket_ = false;
    count_ = 0;
}

void ReceiveStateMachine::dispatch()
{
    const std::uint8_t type = buffer_[2];
    const std::uint8_t* payload = buffer_.data() + 4;
    const std::size_t n = buffer_[3];
    const bool port = source_ == ReceiveSource::Port;

    if (type == packet::kApplicationFilePage && filePages_) {
        const PageResult r = filePages_->takePage(payload, n);
        if (r == PageResult::Complete) {
            lastPacketType_ = type;
            if (port)
                finish(0);
        } else if (r == PageResult::Failed && port) {
            finish(19);
        }
        restartTimeout();
        return;
    }
    if (!port) {
        lastPacketType_ = type;
        return;
    }
    switch (type) {
    case packet::kDirectoryPage:
        if (!directoryPages_)
            break;
        if (const PageResult r = directoryPages_->takePage(payload, n); r == PageResult::Complete) {
            lastPacketType_ = type;
            finish(0);
        } else if (r == PageResult::Failed) {
            finish(18);
        }
        restartTimeout();
        return;
    case packet::kIdentificationReply:
        if (!identification_)
            break;
        if (const int refusal = identification_->takeIdentification(payload, n); refusal == 0) {
            lastPacketType_ = type;
            finish(0);
        } else {
            finish(10);
            identification_->reportRefusal(refusal);
        }
        restartTimeout();
        return;
    case packet::kFileResult: {
        const std::uint8_t result = n > 1 ? payload[1] : 0;
        lastPacketType_ = type;
        finish(fileResultCode(result, control_ ? control_->currentDeviceType() : 0));
        restartTimeout();
        return;
    }
    case packet::kAuthentication:
        if (!handshake_)
            break;
        if (count_ > 6 && handshake_->acceptReply(buffer_.data(), count_)) {
            lastPacketType_ = type;
            finish(0);
        } else {
            finish(11);
        }
        restartTimeout();
        return;
    default:
        break;
    }
    lastPacketType_ = type;
}

void ReceiveStateMachine::finish(int code)
{
    if (control_)
        control_->finishExchange(code);
}

void ReceiveStateMachine::restartTimeout()
{
    if (control_ && source_ == ReceiveSource::Port)
        control_->restartTimeout();
}

}  // namespace rigwell

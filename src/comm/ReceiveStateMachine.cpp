/*
 * Feeds incoming bytes to a frame assembler and passes each complete packet to the sink for its
 * type, turning the sink's answer into a result code for the running exchange. Frames may be
 * spread over several calls, because the assembler keeps its state between them. The source given
 * with each chunk decides how far a packet reaches: from a file, nothing ends an exchange or
 * touches its time-out. The sinks and the control are borrowed pointers and may be unset.
 */
#include "comm/ReceiveStateMachine.h"

#include "appfile/PageSink.h"
#include "comm/ExchangeEngine.h"
#include "comm/Frame.h"
#include "comm/HandshakeReplySink.h"
#include "comm/IdentificationSink.h"
#include "comm/TransferProgress.h"
#include "comm/ReceiveControl.h"
#include "receivers/DeviceTypes.h"

#include <algorithm>

namespace rigwell {

namespace {

// Result codes of the file-operation reply (payload byte 1) for results 1 to 5.
int fileResultCode(std::uint8_t result, int deviceType)
{
    switch (result) {
    case 1: return exchange::kSuccess;
    case 2: return exchange::kFileInvalid;
    case 3: return exchange::kStorageFull;
    case 4: return exchange::kFileResult4;
    case 5: return exchange::kFileResult5;
    // Also reached by result 0, which dispatch passes when the reply is too short to hold a result
    // byte.
    default: return unknownFileResultIsRefusal(deviceType) ? exchange::kRefused : exchange::kTimeout;
    }
}

}  // namespace

std::size_t ReceiveStateMachine::feedBytes(const std::uint8_t* bytes, std::size_t n, ReceiveSource source)
{
    source_ = source;
    // Bytes beyond the limit are left untouched, so the caller must feed the rest again: of 600
    // bytes, 550 are taken and 50 remain.
    n = std::min(n, kMaxChunk);
    for (std::size_t i = 0; i < n; ++i)
        feedByte(bytes[i]);
    return n;
}

void ReceiveStateMachine::resetReceiver()
{
    frames_.reset();
    lastPacketType_ = 0;
    if (filePages_)
        filePages_->dropPartialTransfer();
    if (directoryPages_)
        directoryPages_->dropPartialTransfer();
}

void ReceiveStateMachine::feedByte(std::uint8_t b)
{
    switch (frames_.feed(b)) {
    case FrameAssembler::Step::Outside:
        // ACK and NAK count only between frames; inside one, the same values are ordinary data.
        if (source_ == ReceiveSource::Port && b == kAck)
            finish(0);
        else if (source_ == ReceiveSource::Port && b == kNak)
            finish(control_ && control_->negativeAcknowledgeMode() ? 25 : 2);
        return;
    case FrameAssembler::Step::Started:
    case FrameAssembler::Step::Abandoned:
        // Cleared as soon as a frame starts, so a frame that later fails its checksum leaves 0 and
        // not the type of an earlier packet.
        lastPacketType_ = 0;
        return;
    case FrameAssembler::Step::Complete:
        dispatch();
        return;
    case FrameAssembler::Step::Inside:
    case FrameAssembler::Step::BadChecksum:
        return;
    }
}

void ReceiveStateMachine::dispatch()
{
    const std::uint8_t type = frames_.type();
    const std::uint8_t* payload = frames_.payload();
    const std::size_t n = frames_.payloadSize();
    const bool port = source_ == ReceiveSource::Port;

    if (type == packet::kApplicationFilePage && filePages_) {
        const PageResult r = filePages_->takePage(payload, n);
        // The length test guards the reads of payload bytes 1 and 2. Progress counts whole frames,
        // so a 200-byte payload adds 206.
        if (progress_ && port && r != PageResult::Failed && n >= 3)
            progress_->pageReceived(payload[1], payload[2], n + kFrameOverhead);
        if (r == PageResult::Complete) {
            lastPacketType_ = type;
            if (port)
                finish(0);
        } else if (r == PageResult::Failed && port) {
            finish(19);
        }
        // A page that neither completes nor fails the transfer just restarts the time-out, so a
        // long transfer lasts as long as its pages keep coming.
        restartTimeout();
        return;
    }
    // File pages were handled above for both sources; any other packet from a file is only noted
    // by its type.
    if (!port) {
        lastPacketType_ = type;
        return;
    }
    switch (type) {
    case packet::kDirectoryPage:
        // Without a sink the packet falls through to the end of the function: its type is noted,
        // but the exchange goes on and its time-out is not restarted.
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
        // A frame of six bytes has no payload. It is turned down without asking the sink, which
        // expects at least seven.
        if (frames_.size() > 6 && handshake_->acceptReply(frames_.bytes(), frames_.size())) {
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
    // Without a control the result is dropped, though the sinks have already taken the packet.
    if (control_)
        control_->finishExchange(code);
}

void ReceiveStateMachine::restartTimeout()
{
    if (control_ && source_ == ReceiveSource::Port)
        control_->restartTimeout();
}

}  // namespace rigwell

#pragma once

#include "appfile/FrameAssembler.h"

#include <cstddef>
#include <cstdint>

namespace rigwell {

class TransferProgress;

class HandshakeReplySink;
class IdentificationSink;
class PageSink;
class ReceiveControl;

// Where the bytes being fed come from. From a file only application file pages are taken; nothing
// there ends an exchange.
enum class ReceiveSource { Port, File };

// The byte-by-byte receiver of frames and control bytes, with its 270-byte frame buffer. Complete,
// checksum-correct packets go to the sink of their type; in port mode the result ends the running
// exchange through ReceiveControl. A packet of a type without a sink counts as an unknown type.
class ReceiveStateMachine {
public:
    static constexpr std::size_t kBufferSize = frame::kBufferSize;
    static constexpr std::size_t kMaxChunk = 550;
    // Bytes of a frame around its payload: STX, status, type, length, checksum, ETX.
    static constexpr std::size_t kFrameOverhead = 6;

    void setControl(ReceiveControl* control) { control_ = control; }
    void setFilePages(PageSink* sink) { filePages_ = sink; }
    // Counts the application file pages taken from the port.
    void setProgress(TransferProgress* progress) { progress_ = progress; }
    void setDirectoryPages(PageSink* sink) { directoryPages_ = sink; }
    void setIdentification(IdentificationSink* sink) { identification_ = sink; }
    void setHandshake(HandshakeReplySink* sink) { handshake_ = sink; }

    // Processes at most 550 of the n bytes; returns how many were processed.
    std::size_t feedBytes(const std::uint8_t* bytes, std::size_t n, ReceiveSource source);
    // The type of the last complete packet, 0 when none.
    std::uint8_t lastPacketType() const { return lastPacketType_; }
    // A request is about to be sent: what came before it is not its answer.
    void forgetLastPacket() { lastPacketType_ = 0; }
    // Clears the buffer, the counters, the last packet type and any partly taken transfer.
    void resetReceiver();

    bool inPacket() const { return frames_.inFrame(); }

private:
    void feedByte(std::uint8_t b);
    void dispatch();
    void finish(int code);
    void restartTimeout();

    ReceiveControl* control_ = nullptr;
    PageSink* filePages_ = nullptr;
    TransferProgress* progress_ = nullptr;
    PageSink* directoryPages_ = nullptr;
    IdentificationSink* identification_ = nullptr;
    HandshakeReplySink* handshake_ = nullptr;

    FrameAssembler frames_;
    std::uint8_t lastPacketType_ = 0;
    ReceiveSource source_ = ReceiveSource::Port;
};

}  // namespace rigwell

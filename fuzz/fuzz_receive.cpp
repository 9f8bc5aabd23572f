// libFuzzer target over the receive state machine with every sink attached (application file
// pages, directory pages, identification, handshake replies), in port mode and in file mode. The
// first input byte picks how the rest is cut: byte by byte, or in chunks of a size taken from the
// input. The same bytes cut differently must end in the same state: framing knows no chunks.
#include "FuzzSupport.h"

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "comm/DirectoryPageTaker.h"
#include "comm/Frame.h"
#include "comm/HandshakeReplySink.h"
#include "comm/IdentificationParser.h"
#include "comm/IdentificationSink.h"
#include "comm/ReceiveControl.h"
#include "comm/ReceiveStateMachine.h"
#include "receivers/ReceiverIdentity.h"

#include <algorithm>
#include <vector>

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

class RecordingControl : public ReceiveControl {
public:
    void finishExchange(int code) override { codes.push_back(code); }
    void restartTimeout() override { ++restarts; }
    bool negativeAcknowledgeMode() const override { return true; }
    int currentDeviceType() const override { return 2; }

    std::vector<int> codes;
    int restarts = 0;
};

class ParsingIdentification : public IdentificationSink {
public:
    int takeIdentification(const std::uint8_t* payload, std::size_t n) override
    {
        return IdentificationParser::parse(payload, n, identity).refusal;
    }
    void reportRefusal(int code) override { (void)IdentificationParser::refusalText(code, identity); }

    ReceiverIdentity identity;
};

// A handshake reply is a whole frame: STX, its length byte, the checksum and ETX must agree.
class CheckingHandshake : public HandshakeReplySink {
public:
    bool acceptReply(const std::uint8_t* frame, std::size_t length) override
    {
        require(length >= 7 && length == static_cast<std::size_t>(frame[3]) + Frame::kOverhead);
        require(frame[0] == kStx && frame[length - 1] == kEtx && frame[2] == packet::kAuthentication);
        require(Frame::checksum(frame + 1, length - 3) == frame[length - 2]);
        ++accepted;
        return frame[4] % 2 == 0;
    }

    int accepted = 0;
};

struct Outcome {
    std::vector<int> codes;
    int restarts = 0;
    std::uint8_t lastPacketType = 0;
    std::size_t directoryEntries = 0;
    std::vector<std::uint8_t> file;  // the record set, written out
    bool operator==(const Outcome&) const = default;
};

Outcome run(std::span<const std::uint8_t> bytes, std::size_t chunk, ReceiveSource source)
{
    QuietDialogs dialogs;
    ApplicationFile file(fixedTime);
    Container container(file, dialogs);
    DirectoryPageTaker directory;
    ParsingIdentification identification;
    CheckingHandshake handshake;
    RecordingControl control;

    ReceiveStateMachine machine;
    machine.setControl(&control);
    machine.setFilePages(&container);
    machine.setDirectoryPages(&directory);
    machine.setIdentification(&identification);
    machine.setHandshake(&handshake);

    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        const std::size_t taken = machine.feedBytes(bytes.data() + at, n, source);
        require(taken == std::min(n, ReceiveStateMachine::kMaxChunk));
        at += taken;
        require(file.isBusy() == container.transferInProgress());
    }
    if (source == ReceiveSource::File)
        require(control.codes.empty());
    for (const int code : control.codes)
        require(code == 0 || code == 2 || code == 10 || code == 11 || (code >= 12 && code <= 16) || code == 18 ||
                code == 19 || code == 25);

    Outcome outcome{control.codes, control.restarts, machine.lastPacketType(),
                    directory.directory().entries.size(), {}};
    require(outcome.directoryEntries <= 255);
    machine.resetReceiver();
    require(!file.isBusy() && !machine.inPacket() && machine.lastPacketType() == 0);
    if (auto image = container.writeFileImage())
        outcome.file = std::move(*image);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::span<const std::uint8_t> bytes(data + 2, size - 2);
    const ReceiveSource source = data[0] & 1 ? ReceiveSource::File : ReceiveSource::Port;
    const std::size_t chunk = 1 + static_cast<std::size_t>(data[1]) * 3;  // 1 to 766: past the 550 cut too
    const Outcome byteByByte = run(bytes, 1, source);
    require(run(bytes, chunk, source) == byteByByte);
    return 0;
}

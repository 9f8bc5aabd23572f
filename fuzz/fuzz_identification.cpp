// libFuzzer target over the identification parser: any reply payload gives a refusal code from the
// described set or none, texts within their capacities, and a refusal that has words.
#include "FuzzSupport.h"

#include "comm/IdentificationParser.h"
#include "receivers/ReceiverIdentity.h"

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReceiverIdentity identity;
    identity.identified = true;
    const IdentificationParse parse = IdentificationParser::parse(data, size, identity);
    require(!identity.identified);
    require(parse.refusal == 0 || (parse.refusal >= identification::kInvalid && parse.refusal <= identification::kFirmwareRefused));
    require(identity.product.size() <= ReceiverIdentity::kTextCapacity);
    require(identity.firmwareText.size() <= ReceiverIdentity::kTextCapacity);
    require(identity.bootText.size() <= ReceiverIdentity::kTextCapacity);
    require(identity.inputPortText.size() <= ReceiverIdentity::kTextCapacity);
    require(identity.outputPortText.size() <= ReceiverIdentity::kTextCapacity);
    require(identity.firmwareVersion.size() <= ReceiverIdentity::kTextCapacity);
    require(identity.protocolsText.size() <= ReceiverIdentity::kProtocolsCapacity);
    require(identity.portParityCode <= 2);
    if (parse.refusal != 0)
        require(!IdentificationParser::refusalText(parse.refusal, identity).empty());
    (void)IdentificationParser::baudCodeOfRate(text(std::span<const std::uint8_t>(data, size)));
    return 0;
}

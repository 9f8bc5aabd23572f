// libFuzzer target over the RFC 2217 client, as a hostile server would drive it: whatever the server
// sends, the client answers no more than it was sent, takes out no more data than came in, and data
// it encodes itself comes back unchanged. The first byte sets where the stream is cut in two, so that
// commands split across reads are covered.
#include "FuzzSupport.h"

#include "comm/Rfc2217Client.h"

#include <algorithm>
#include <vector>

using namespace rigwell;
using namespace rigwell::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t cut = std::min<std::size_t>(data[0], size - 1);
    const std::uint8_t* stream = data + 1;
    const std::size_t n = size - 1;

    Rfc2217Client client;
    const std::vector<std::uint8_t> offer = client.start();
    require(!offer.empty());
    std::vector<std::uint8_t> received;
    std::vector<std::uint8_t> reply;
    client.receive(stream, cut, received, reply);
    client.receive(stream + cut, n - cut, received, reply);
    require(received.size() <= n);
    require(reply.size() <= n);
    // Answers are whole three-byte negotiation commands.
    require(reply.size() % 3 == 0);
    for (std::size_t i = 0; i < reply.size(); i += 3)
        require(reply[i] == telnet::kIac && reply[i + 1] >= telnet::kWill && reply[i + 1] <= telnet::kDont);

    // The same bytes as data, encoded and read back by a fresh client: unchanged, nothing to answer.
    std::vector<std::uint8_t> encoded;
    Rfc2217Client::encodeData(stream, n, encoded);
    Rfc2217Client echo;
    std::vector<std::uint8_t> back;
    std::vector<std::uint8_t> none;
    echo.receive(encoded.data(), encoded.size(), back, none);
    require(back == std::vector<std::uint8_t>(stream, stream + n));
    require(none.empty());
    return 0;
}

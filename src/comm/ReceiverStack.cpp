#include "comm/ReceiverStack.h"

#include "appfile/PageSink.h"
#include "comm/ResponseDigest.h"

namespace rigwell {

namespace {

// Stands in when the program has no MD5: the response cannot be made, so the handshake ends with
// an authentication error instead of sending a made-up answer.
class NoDigest : public ResponseDigest {
public:
    std::optional<Md5> md5(std::span<const std::uint8_t>) override { return std::nullopt; }
};

ResponseDigest& digestOf(ResponseDigest* given, std::unique_ptr<ResponseDigest>& fallback)
{
    if (given != nullptr)
        return *given;
    fallback = std::make_unique<NoDigest>();
    return *fallback;
}

}  // namespace

ReceiverStack::ReceiverStack(const ReceiverStackServices& s)
    : comm(s.ports, s.clock, s.dialogs, s.settings, s.posts, s.waitHost, s.identity),
      authLink(comm.link, comm.engine),
      driver(authLink, digestOf(s.digest, noDigest_), s.keys),
      session(comm, driver, s.identity)
{
    comm.receiver.setFilePages(&s.filePages);
    comm.receiver.setDirectoryPages(&directory);
    comm.receiver.setHandshake(&driver);
}

ReceiverStack::~ReceiverStack()
{
    comm.link.closeCurrentPort();
    comm.receiver.setFilePages(nullptr);
    comm.receiver.setDirectoryPages(nullptr);
    comm.receiver.setHandshake(nullptr);
}

}  // namespace rigwell

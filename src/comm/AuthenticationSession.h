#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

class AuthenticationDriver;
class Communications;
class ExchangeOwner;
struct ReceiverIdentity;

// The steps that ReceiverOperation runs around an operation's own request: open the current port and
// connect as the exchange owner, begin the authentication driver after the connect and advance it
// with each exchange result, re-authenticate when a request is answered with 25, send requests, and
// close the port at the end.
class AuthenticationSession {
public:
    enum class Progress { Complete, Waiting, Failed };

    AuthenticationSession(Communications& comm, AuthenticationDriver& driver, const ReceiverIdentity& identity);

    // Becomes the owner, opens the current port and connects (the owner then receives 0 or 10).
    // False when the port could not be opened (already reported); the owner is cleared again.
    bool openAndConnect(ExchangeOwner& owner);
    // After a successful connect: begins the driver and takes its first step. When it cannot begin
    // (no receiver identified), shows startError and fails.
    Progress beginOrReport(const std::string& startError);
    // An exchange result while the handshake is not complete; a failure has shown its error text.
    Progress step(int code);
    // A request's result: when it is 25 and the driver can re-authenticate, the handshake runs again
    // (Waiting), or it could not go on and interactionError has been shown (Failed). Nothing when the
    // result is the request's own to handle.
    std::optional<Progress> reauthenticateOnRefusal(int code, const std::string& interactionError);

    // One frame, then the 2500 ms exchange.
    void sendRequest(std::uint8_t type, const std::vector<std::uint8_t>& payload = {});
    // After a request's exchange ended with success: whether its answer was a complete transfer of
    // pages of this packet type (a bare ACK or a result packet brings none).
    bool answeredWithPages(std::uint8_t pageType) const;
    // The page stream in writes of 550 bytes and a last one of the rest, then the 2500 ms exchange;
    // without a stream, or when a write fails, the exchange ends with 16 at once.
    void sendStream(const std::vector<std::uint8_t>* stream);
    // ENQ, then the 500 ms exchange; a receiver still talking at the same settings answers ACK.
    void sendProbe();

    // Through the link's communication message helper.
    void showError(const std::string& text);
    void showInformation(const std::string& text);

    // Closes the port and clears the owner (when it is this owner).
    void finish(ExchangeOwner& owner);

    Communications& comm() { return comm_; }
    const ReceiverIdentity& identity() const { return identity_; }

private:
    enum class Refusal {
        NotPossible,  // the driver cannot re-authenticate: the request's ordinary failure
        Restarted,    // the handshake runs again; send the request once it is complete
        Failed,       // it could not go on: the operation shows its interaction error
    };
    Refusal reauthenticate();

    Communications& comm_;
    AuthenticationDriver& driver_;
    const ReceiverIdentity& identity_;
};

}  // namespace rigwell

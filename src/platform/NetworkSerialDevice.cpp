/*
 * Carries a receiver's byte stream over a TCP socket, either raw or wrapped in a Telnet session
 * that also takes line settings, breaks and purges. Connecting works against one deadline shared
 * by the host look-up, the connection attempts and the COM-PORT negotiation. After that, input
 * reaches input_ through pump() and output leaves pending_ through flush(); both run from the
 * public calls, as no thread serves an open device. A non-empty lost_ marks the connection as
 * gone, and the methods test it to tell "nothing now" from "never again".
 */
#include "platform/NetworkSerialDevice.h"

#include "base/Clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rigwell {

namespace {

// The level at which write() starts to refuse data, not a hard cap: a write accepted just below
// it, or session bytes from sendControl(), may take pending_ past it.
constexpr std::size_t kMaxPending = 64 * 1024;
// The server's input kept at most, so that a server that floods cannot grow the program without end;
// a poll takes everything there is long before this fills.
constexpr std::size_t kMaxInput = 1024 * 1024;

using SteadyClock = std::chrono::steady_clock;

// Never negative, since poll() would take a negative time-out as "wait for ever". Parts of a
// millisecond are cut off, so 0.9 ms left gives 0 and counts as expired.
int remainingMs(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// getaddrinfo within the time left: a name server that does not answer must not hold the program
// beyond the connect's time-out. The look-up runs on a thread of its own, which finishes (and frees
// what it found) by itself when it outlives the wait.
struct Resolution {
    // Guards the fields below, which the waiting caller and the look-up thread share. Under it
    // either finished or abandoned is set first, and that decides who must free the address list.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    int result = 0;
    int error = 0;
    addrinfo* found = nullptr;
};

// Returns 0 with a list the caller must free with freeaddrinfo(), else an errno value or one of
// the class's own codes.
int resolve(const NetworkAddress& address, SteadyClock::time_point deadline, addrinfo*& found)
{
    // An address written as numbers asks no name server: it is read at once, without a thread.
    addrinfo numeric {};
    numeric.ai_family = AF_UNSPEC;
    numeric.ai_socktype = SOCK_STREAM;
    numeric.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    if (getaddrinfo(address.host.c_str(), address.port.c_str(), &numeric, &found) == 0)
        return 0;
    found = nullptr;
    // Owned jointly by this call and the thread, so it stays valid for whichever ends last. The
    // thread also gets its own copies of host and port, as the caller's address may be gone by
    // then.
    auto r = std::make_shared<Resolution>();
    std::thread([r, host = address.host, port = address.port] {
        addrinfo hints {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
        addrinfo* list = nullptr;
        const int result = getaddrinfo(host.c_str(), port.c_str(), &hints, &list);
        // Read here because errno belongs to each thread: the waiting caller could not see this
        // value, which holds the reason when the result is EAI_SYSTEM.
        const int error = errno;
        std::lock_guard<std::mutex> lock(r->mutex);
        if (r->abandoned) {
            if (result == 0)
                freeaddrinfo(list);
            return;
        }
        r->result = result;
        r->error = error;
        r->found = list;
        r->finished = true;
        r->done.notify_one();
    }).detach();
    std::unique_lock<std::mutex> lock(r->mutex);
    // The predicate covers a look-up that finishes before the wait begins, and spurious wake-ups.
    // On a time-out the lock is still held, so the thread sees abandoned before it can hand over
    // its list.
    if (!r->done.wait_until(lock, deadline, [&] { return r->finished; })) {
        r->abandoned = true;
        return NetworkSerialDevice::kResolveTimeout;
    }
    if (r->result != 0)
        return r->result == EAI_SYSTEM ? r->error : NetworkSerialDevice::kUnknownHost;
    found = r->found;
    return 0;
}

// A non-blocking connect to one address within the time left; the socket on success.
int connectOne(const addrinfo& a, SteadyClock::time_point deadline, int& error)
{
    const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::connect(fd, a.ai_addr, a.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            error = errno;
            ::close(fd);
            return -1;
        }
        // EINPROGRESS means the handshake goes on in the background; the socket turns writable
        // when it ends, whether well or badly.
        pollfd p {fd, POLLOUT, 0};
        int ready = 0;
        do
            ready = ::poll(&p, 1, remainingMs(deadline));
        while (ready < 0 && errno == EINTR);
        if (ready <= 0) {
            error = ready == 0 ? ETIMEDOUT : errno;
            ::close(fd);
            return -1;
        }
        // Being writable does not prove success, so the outcome of the connect is fetched from
        // SO_ERROR.
        int soError = 0;
        socklen_t len = sizeof soError;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
            error = soError != 0 ? soError : errno;
            ::close(fd);
            return -1;
        }
    }
    // Small writes go out at once instead of being held back to be joined with later ones. A
    // failure of either option is ignored, as the connection works without them.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
    return fd;
}

}  // namespace

NetworkSerialDevice::NetworkSerialDevice(int fd, NetworkAddress address) : fd_(fd), address_(std::move(address)) {}

NetworkSerialDevice::~NetworkSerialDevice()
{
    if (fd_ >= 0) {
        flush();
        ::close(fd_);
    }
}

std::unique_ptr<NetworkSerialDevice> NetworkSerialDevice::connect(const NetworkAddress& address, int& error, int timeoutMs)
{
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo* found = nullptr;
    if (const int resolved = resolve(address, deadline, found); resolved != 0) {
        error = resolved;
        return nullptr;
    }
    int fd = -1;
    // Stands when the deadline passes before an address is tried. Otherwise each failed attempt
    // overwrites it, so the last one is reported; the value means something only when nullptr is
    // returned.
    error = ETIMEDOUT;
    for (const addrinfo* a = found; a && fd < 0 && remainingMs(deadline) > 0; a = a->ai_next)
        fd = connectOne(*a, deadline, error);
    freeaddrinfo(found);
    if (fd < 0)
        return nullptr;

    // From here the device owns the socket, so the nullptr returns below close it through the
    // destructor.
    std::unique_ptr<NetworkSerialDevice> device(new NetworkSerialDevice(fd, address));
    if (!device->rfc2217())
        return device;
    device->sendControl(device->telnet_.start());
    // The server answers the offer at once; the line settings that follow mean nothing before it has.
    while (device->telnet_.comPort() == Rfc2217Client::Offer::Pending && device->lost_.empty()) {
        const int left = remainingMs(deadline);
        if (left == 0)
            break;
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, left) > 0)
            device->pump();
    }
    // An offer still pending at the deadline is treated like a refused one and gives kNoComPort; a
    // connection lost meanwhile gives ECONNRESET.
    if (device->telnet_.comPort() != Rfc2217Client::Offer::Accepted) {
        error = device->lost_.empty() ? kNoComPort : ECONNRESET;
        return nullptr;
    }
    return device;
}

std::string NetworkSerialDevice::failureText(const NetworkAddress& address, int error)
{
    const std::string what = address.text();
    switch (error) {
    case kUnknownHost:
        return "Could not open " + what + ": the host name \"" + address.host + "\" is not known.";
    case kNoComPort:
        return "Could not open " + what + ": the server does not speak RFC 2217 (it did not take the COM-PORT "
               "option). For a server that passes bytes only, use tcp://" +
               what.substr(what.find("://") + 3) + ".";
    case kResolveTimeout:
        // Seconds with one decimal from whole numbers: 2500 / 1000 gives 2 and 2500 % 1000 / 100
        // gives 5, hence "2.5".
        return "Could not open " + what + ": the host name \"" + address.host + "\" could not be looked up within " +
               std::to_string(kConnectTimeoutMs / 1000) + "." + std::to_string(kConnectTimeoutMs % 1000 / 100) + " seconds.";
    case ECONNREFUSED:
        return "Could not open " + what + ": the connection was refused; nothing listens on port " + address.port +
               " of " + address.host + ".";
    case ETIMEDOUT:
        return "Could not open " + what + ": " + address.host + " did not answer within " +
               std::to_string(kConnectTimeoutMs / 1000) + "." + std::to_string(kConnectTimeoutMs % 1000 / 100) +
               " seconds.";
    case ECONNRESET:
        return "Could not open " + what + ": the server closed the connection.";
    default:
        return "Could not open " + what + ": " + std::strerror(error) + ".";
    }
}

void NetworkSerialDevice::lose(const std::string& why)
{
    // The first reason is kept; errors that follow from the same loss do not replace it.
    if (lost_.empty())
        lost_ = "The server of " + address_.text() + " " + why + ".";
}

void NetworkSerialDevice::pump()
{
    if (!lost_.empty())
        return;
    std::uint8_t buffer[4096];
    // Reads until the socket has nothing more (EAGAIN) or the connection ends. A recv() of 0 is
    // the server's orderly close.
    for (;;) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0) {
            lose("closed the connection");
            return;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == ECONNRESET)
                lose("closed the connection");
            else if (errno != EAGAIN && errno != EWOULDBLOCK)
                lose(std::string("broke the connection (") + std::strerror(errno) + ")");
            return;
        }
        // Acknowledged at once: a server that sends small pieces with Nagle's algorithm on waits
        // for each acknowledgement, and a delayed one costs 40 ms every time.
        const int on = 1;
        // Set again after each read because Linux does not keep this option on permanently.
        setsockopt(fd_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        const auto n = static_cast<std::size_t>(got);
        if (!rfc2217()) {
            input_.insert(input_.end(), buffer, buffer + n);
        } else {
            std::vector<std::uint8_t> reply;
            // Line data is appended to input_, while answers to the server's negotiation collect
            // in reply and go out before the next read.
            telnet_.receive(buffer, n, input_, reply);
            if (!reply.empty())
                sendControl(reply);
        }
        // The oldest bytes go first: with the buffer full at 1,048,576 bytes, 4096 more push out
        // the 4096 at the front.
        if (input_.size() > kMaxInput)
            input_.erase(input_.begin(), input_.end() - static_cast<long>(kMaxInput));
    }
}

bool NetworkSerialDevice::flush()
{
    while (!pending_.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; without it SIGPIPE would
        // end the program by default. The socket may take only part, and the rest stays in order
        // at the front of pending_.
        const ssize_t put = ::send(fd_, pending_.data(), pending_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            if (errno == ECONNRESET || errno == EPIPE)
                lose("closed the connection");
            else if (errno != EAGAIN && errno != EWOULDBLOCK)
                lose(std::string("broke the connection (") + std::strerror(errno) + ")");
            return false;
        }
        pending_.erase(pending_.begin(), pending_.begin() + put);
    }
    return true;
}

void NetworkSerialDevice::sendControl(const std::vector<std::uint8_t>& bytes)
{
    // Session bytes are never refused: a command cut in two would garble the stream.
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    flush();
}

bool NetworkSerialDevice::apply(const SerialLineSettings& settings)
{
    if (!lost_.empty())
        return false;
    if (!rfc2217())
        return true;  // the server's line is set at the server
    std::vector<std::uint8_t> out;
    // Nothing is sent when the settings cannot be encoded. True means the request was queued
    // without losing the connection, not that the server has confirmed it.
    if (telnet_.comPort() != Rfc2217Client::Offer::Accepted || !Rfc2217Client::encodeLine(settings, out))
        return false;
    sendControl(out);
    return lost_.empty();
}

bool NetworkSerialDevice::setBreak(bool on)
{
    if (!rfc2217() || !lost_.empty())
        return false;
    std::vector<std::uint8_t> out;
    Rfc2217Client::encodeBreak(on, out);
    sendControl(out);
    return lost_.empty();
}

long NetworkSerialDevice::bytesAvailable()
{
    pump();
    // A loss is reported only once input_ is empty, so bytes that arrived before it can still be
    // read.
    if (input_.empty() && !lost_.empty())
        return -1;
    return static_cast<long>(input_.size());
}

long NetworkSerialDevice::read(std::uint8_t* bytes, std::size_t n)
{
    pump();
    const std::size_t take = std::min(n, input_.size());
    if (take == 0)
        return lost_.empty() ? 0 : -1;
    std::copy_n(input_.begin(), take, bytes);
    input_.erase(input_.begin(), input_.begin() + static_cast<long>(take));
    return static_cast<long>(take);
}

long NetworkSerialDevice::write(const std::uint8_t* bytes, std::size_t n)
{
    if (!lost_.empty())
        return -1;
    // All or nothing: 0 means no byte was taken and the caller may try again, otherwise all n are
    // queued. With 65,535 bytes waiting, a raw write of 100 is still accepted and leaves up to
    // 65,635.
    if (!flush() && pending_.size() >= kMaxPending)
        return lost_.empty() ? 0 : -1;
    // Data joins the same queue as the session's commands, so a settings change or break keeps its
    // place among the bytes around it.
    if (rfc2217())
        Rfc2217Client::encodeData(bytes, n, pending_);
    else
        pending_.insert(pending_.end(), bytes, bytes + n);
    flush();
    return lost_.empty() ? static_cast<long>(n) : -1;
}

long NetworkSerialDevice::outputQueued()
{
    flush();
    // On Linux this counts what the kernel holds that the server's side has not yet acknowledged.
    // Together with pending_ it is a count of encoded bytes, which may differ from the number
    // given to write().
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0)
        queued = 0;
    return static_cast<long>(pending_.size()) + queued;
}

bool NetworkSerialDevice::outputQueueEmpty()
{
    // A lost connection counts as empty, so a caller waiting for the output to drain does not wait
    // for ever.
    return !lost_.empty() || outputQueued() == 0;
}

bool NetworkSerialDevice::waitForInput(Clock& clock, std::int64_t ms)
{
    const std::int64_t end = clock.nowMs() + ms;
    for (;;) {
        pump();
        if (!input_.empty())
            return true;
        const std::int64_t left = end - clock.nowMs();
        if (left <= 0)
            return false;
        // A closed socket reports readable at once, so waiting on it would return immediately;
        // sleeping out the time keeps a caller that polls in a loop from spinning.
        if (!lost_.empty()) {
            clock.sleepMs(left);
            return false;
        }
        // Negotiation alone wakes the wait too; it goes on until data or the end.
        if (!clock.waitReadable(fd_, left))
            return false;
    }
}

void NetworkSerialDevice::discardInput()
{
    // Takes in what the socket already holds, so that it is dropped as well instead of turning up
    // in the next read.
    pump();
    input_.clear();
    if (rfc2217() && lost_.empty()) {
        std::vector<std::uint8_t> out;
        Rfc2217Client::encodePurge(comport::kPurgeReceive, out);
        sendControl(out);
    }
}

void NetworkSerialDevice::discardOutput()
{
    if (rfc2217() && lost_.empty()) {
        std::vector<std::uint8_t> out;
        Rfc2217Client::encodePurge(comport::kPurgeTransmit, out);
        sendControl(out);
    }
}

}  // namespace rigwell

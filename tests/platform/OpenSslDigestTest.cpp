/*
 * Checks the MD5 digest against published vectors, then what is built on it: HMAC-MD5 and the
 * authentication response. OpenSslDigest computes directly, while LoadedDigest takes the digest
 * from a library and must give equal results. Digests are optional values, empty on failure, and a
 * library that cannot be found is reported once on the diagnostics stream.
 */
#include "comm/AuthenticationResponse.h"
#include "platform/LoadedDigest.h"
#include "platform/OpenSslDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace rigwell {
namespace {

// Writes the high half of each byte first, so 0x0b becomes "0b" and 16 bytes give 32 lower-case
// digits, the form of the expected strings.
std::string hex(const ResponseDigest::Md5& d)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

std::vector<std::uint8_t> bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

TEST(OpenSslDigest, Rfc1321Vectors)
{
    OpenSslDigest digest;
    // The empty text, one short block, and 80 characters, which run past MD5's 64-byte block.
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(hex(*digest.md5(bytes(text))), expected) << text;
}

TEST(OpenSslDigest, HmacMd5Rfc2202Vectors)
{
    OpenSslDigest digest;
    struct Case {
        std::vector<std::uint8_t> key;
        std::vector<std::uint8_t> data;
        const char* expected;
    };
    // The 80-byte key is longer than the 64-byte block, so HMAC has to hash it first. The shorter
    // keys are padded instead.
    const Case cases[] = {
        {std::vector<std::uint8_t>(16, 0x0b), bytes("Hi There"), "9294727a3638bb1c13f48ef8158bfc9d"},
        {bytes("Jefe"), bytes("what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738"},
        {std::vector<std::uint8_t>(16, 0xaa), std::vector<std::uint8_t>(50, 0xdd), "56be34521d144c88dbb8c733f0e8b3f6"},
        {std::vector<std::uint8_t>(80, 0xaa), bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(*hmacMd5(digest, c.key, c.data)), c.expected);
}

TEST(OpenSslDigest, ResponseIsHmacOfChallengeAndOneHandshakeByte)
{
    OpenSslDigest digest;
    // The key bytes count up from 0, so a swapped or skipped byte would change the result.
    AuthenticationKeys::Key key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i);
    const AuthenticationKeys::HandshakeValue handshake{0x10, 0x20, 0x30, 0x40, 0x50};
    const std::vector<std::uint8_t> challenge(14, 0xA5);
    // Type 22: the handshake byte at index 22 mod 5 = 2.
    std::vector<std::uint8_t> message = challenge;
    message.push_back(0x30);
    EXPECT_EQ(*authenticationResponse(digest, key, challenge, handshake, 22), *hmacMd5(digest, key, message));
    // Type 23 picks index 23 mod 5 = 3, the byte 0x40 instead of 0x30, so the response must
    // differ.
    EXPECT_NE(*authenticationResponse(digest, key, challenge, handshake, 23), *hmacMd5(digest, key, message));
}

// The programs take the digest from the digest library, opened on the first digest: the same digest.
TEST(LoadedDigest, GivesOpenSslsDigestFromTheLibrary)
{
    std::ostringstream diagnostics;
    LoadedDigest loaded(diagnostics);
    OpenSslDigest direct;
    for (const std::string text : {"", "abc", "message digest"})
        EXPECT_EQ(loaded.md5(bytes(text)), direct.md5(bytes(text))) << text;
    // Two empty results would also compare equal above, so this makes sure that a digest was
    // really computed.
    EXPECT_TRUE(loaded.md5(bytes("abc")).has_value());
    EXPECT_EQ(diagnostics.str(), "");
}

// Without the library every digest fails (so the authentication fails as for any failed digest)
// and the reason is given once, not once per exchange.
TEST(LoadedDigest, MissingLibraryFailsEveryDigestAndSaysWhyOnce)
{
    std::ostringstream diagnostics;
    LoadedDigest loaded(diagnostics, "librigwell-no-such-digest.so");
    EXPECT_FALSE(loaded.md5(bytes("abc")).has_value());
    EXPECT_FALSE(loaded.md5(bytes("abc")).has_value());
    const std::string said = diagnostics.str();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(said.rfind("Rigwell: the MD5 digest cannot be loaded: librigwell-no-such-digest.so was not found", 0), 0u)
        << said;
    // One line break after two failed digests shows that the second attempt added no message.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace rigwell

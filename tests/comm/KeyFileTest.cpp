/*
 * Pins the format of the text file that supplies the authentication keys and the errors for a bad
 * one. KeyFile::parse works on text alone and returns either the keys or an error, which names the
 * line when one entry is at fault. KeyFile::fromSettings looks up the path in the settings, reads
 * the file and puts the path in front of that error. Absent keys together with an empty error mean
 * that no file is configured.
 */
#include "base/FileSystem.h"
#include "base/SettingsStore.h"
#include "comm/KeyFile.h"

#include "MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rigwell::test {
namespace {

// Sixteen bytes counting up from 0x40, so byte 15 must read 0x4F and the start of the key is easy
// to look for in an error text.
const std::string kKey20 = "404142434445464748494a4b4c4d4e4f";

TEST(KeyFile, ReadsHandshakeThresholdAndKeys)
{
    // The text mixes line ends with and without a carriage return, a blank line, runs of blanks, a
    // leading tab, hexadecimal digits in either case and a last line without a line end; the
    // reader must accept them all.
    const auto r = KeyFile::parse("# test keys\r\n"
                                  "handshake 0A1b2C3d4E\n"
                                  "\n"
                                  "threshold   4294967295\n"
                                  "key 20 " + kKey20 + "\n"
                                  "\tkey 7 000102030405060708090A0B0C0D0E0F");
    ASSERT_TRUE(r.keys) << r.error;
    EXPECT_EQ(r.keys->handshakeValue, (AuthenticationKeys::HandshakeValue{0x0A, 0x1B, 0x2C, 0x3D, 0x4E}));
    EXPECT_EQ(*r.keys->threshold, 4294967295u);
    ASSERT_EQ(r.keys->keys.size(), 2u);
    ASSERT_TRUE(r.keys->keyOf(20));
    EXPECT_EQ((*r.keys->keyOf(20))[15], 0x4F);
    EXPECT_EQ((*r.keys->keyOf(7))[10], 0x0A);
    EXPECT_EQ(r.keys->keyOf(8), nullptr);
}

TEST(KeyFile, RefusesBadFilesWithTheLineAndWithoutQuotingKeys)
{
    const std::string base = "handshake 0011223344\nthreshold 5\n";
    std::string twelve = base;
    for (int t = 0; t < 12; ++t)
        twelve += "key " + std::to_string(t) + " " + kKey20 + "\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"threshold 5\n", "the handshake value is missing"},
        {"handshake 0011223344\n", "the threshold is missing"},
        {"handshake 00112233\nthreshold 5\n", "line 1: the handshake value must be 10 hexadecimal digits"},
        {"handshake 00112233zz\nthreshold 5\n", "line 1: the handshake value must be 10 hexadecimal digits"},
        {base + "threshold 6\n", "line 3: the threshold is given twice"},
        {"handshake 0011223344\nthreshold -1\n", "line 2: the threshold must be a number from 0 to 4294967295"},
        {"handshake 0011223344\nthreshold 4294967296\n", "line 2: the threshold must be a number from 0 to 4294967295"},
        {base + "key 256 " + kKey20 + "\n", "line 3: a key entry is \"key TYPE HEX\" with a receiver type from 0 to 255"},
        {base + "key 20 " + kKey20.substr(2) + "\n", "line 3: a key must be 32 hexadecimal digits"},
        {base + "key 20 " + kKey20 + "\nkey 20 " + kKey20 + "\n", "line 4: receiver type 20 has a key already"},
        {twelve, "line 14: more than 11 keys"},
        {base + kKey20 + "\n", "line 3: unknown entry (expected handshake, threshold or key)"},
    };
    for (const auto& c : cases) {
        const auto r = KeyFile::parse(c.text);
        EXPECT_FALSE(r.keys) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
        // An error must not repeat key digits, even when a bare key stands where an entry is
        // expected.
        EXPECT_EQ(r.error.find("4041424344"), std::string::npos);
    }
}

TEST(KeyFile, IsNamedByTheSettings)
{
    MemoryFileSystem fs;
    InMemorySettingsStore settings;
    auto none = KeyFile::fromSettings(settings, fs);
    EXPECT_FALSE(none.keys);
    EXPECT_TRUE(none.error.empty());  // no key file configured is not an error

    settings.writeString("Authentication", "Key File", "/keys/rigwell.keys");
    auto missing = KeyFile::fromSettings(settings, fs);
    EXPECT_FALSE(missing.keys);
    EXPECT_EQ(missing.error, "key file \"/keys/rigwell.keys\" cannot be read");

    fs.put("/keys/rigwell.keys", "handshake 0011223344\nthreshold 1\nbogus\n");
    EXPECT_EQ(KeyFile::fromSettings(settings, fs).error,
              "key file \"/keys/rigwell.keys\": line 3: unknown entry (expected handshake, threshold or key)");

    fs.put("/keys/rigwell.keys", "handshake 0011223344\nthreshold 1\n");
    auto ok = KeyFile::fromSettings(settings, fs);
    ASSERT_TRUE(ok.keys);
    EXPECT_TRUE(ok.keys->keys.empty());

    // One byte too many. The content is a single long comment, so this error can come only from
    // the size.
    fs.put("/keys/rigwell.keys", std::string(KeyFile::kMaxFileSize + 1, '#'));
    EXPECT_EQ(KeyFile::fromSettings(settings, fs).error, "key file \"/keys/rigwell.keys\" is too large");
}

}  // namespace
}  // namespace rigwell::test

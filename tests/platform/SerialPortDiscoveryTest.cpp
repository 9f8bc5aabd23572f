#include "platform/PosixSerialDevice.h"
#include "platform/SerialPortDiscovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace rigwell {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal pair standing in for a serial device.
struct PseudoTerminal {
    int master = -1;
    std::string path;
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        path = ptsname(master);
    }
    ~PseudoTerminal() { ::close(master); }
};

TEST(SerialPortDiscoveryTest, CandidatesFromSysfsInNameAndNumberOrder)
{
    const fs::path root = fs::temp_directory_path() / ("rigwell-sysfs-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* name : {"ttyUSB10", "ttyS0", "ttyUSB2", "ttyACM0", "rfcomm0", "tty0", "console", "ttyS1x"}) {
        fs::create_directories(root / name);
        if (std::string(name) != "rfcomm0")
            fs::create_directories(root / name / "device");
    }
    fs::create_directories(root / "ttyS7");  // no device behind it: not a port
    SerialPortDiscovery discovery(root.string(), "/dev");
    EXPECT_EQ(discovery.candidatePorts(), (std::vector<std::string>{"/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyS0",
                                                                    "/dev/ttyUSB2", "/dev/ttyUSB10"}));
    fs::remove_all(root);
}

TEST(SerialPortDiscoveryTest, ProbeAndOpen)
{
    PseudoTerminal pty;
    SerialPortDiscovery discovery;
    EXPECT_EQ(discovery.probe(pty.path), PortProbe::Usable);
    EXPECT_EQ(discovery.probe("/nonexistent/ttyUSB0"), PortProbe::Absent);
    EXPECT_EQ(discovery.probe("/dev/null"), PortProbe::Absent);  // not a terminal

    int error = 0;
    auto device = discovery.open(pty.path, error);
    ASSERT_NE(device, nullptr) << error;
    // A second opener finds it busy until the first closes it.
    EXPECT_EQ(discovery.probe(pty.path), PortProbe::InUse);
    EXPECT_EQ(discovery.open(pty.path, error), nullptr);
    EXPECT_EQ(discovery.errorText(error), "Device or resource busy");
    device.reset();
    EXPECT_NE(discovery.open(pty.path, error), nullptr);

    EXPECT_EQ(discovery.open("/nonexistent/ttyUSB0", error), nullptr);
    EXPECT_EQ(discovery.errorText(error), "No such file or directory");
}

TEST(PosixSerialDeviceTest, SettingsThatThePseudoTerminalKeepsAndRefuses)
{
    PseudoTerminal pty;
    SerialPortDiscovery discovery;
    int error = 0;
    auto opened = discovery.open(pty.path, error);
    ASSERT_NE(opened, nullptr);
    auto& device = static_cast<PosixSerialDevice&>(*opened);

    struct Case {
        SerialLineSettings settings;
        bool applies;
    };
    const Case cases[] = {
        {{38400, 8, 0, 0, FlowControl::None}, true},
        {{14400, 8, 0, 2, FlowControl::RtsCts}, true},   // a rate without a termios constant
        {{9600, 8, 0, 0, FlowControl::XonXoff}, true},
        // A pseudo-terminal carries no parity and always 8 data bits: nothing to refuse there.
        {{9600, 8, 1, 0, FlowControl::None}, true},
        {{9600, 8, 2, 0, FlowControl::None}, true},
        {{9600, 7, 4, 0, FlowControl::None}, true},
        {{9600, 4, 0, 0, FlowControl::None}, false},     // four-bit bytes do not exist here
        {{9600, 8, 0, 1, FlowControl::None}, false},     // 1.5 stop bits only with 5 data bits
        {{9600, 8, 7, 0, FlowControl::None}, false},     // no such parity
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device.apply(c.settings), c.applies) << c.settings.baudRate << " " << int(c.settings.parity);
        if (c.applies) {
            EXPECT_EQ(device.baudRate(), c.settings.baudRate);
        }
    }
    EXPECT_EQ(device.baudRate(), 9600u);  // refused settings leave the last good ones

    EXPECT_EQ(device.bytesAvailable(), 0);
    const std::uint8_t hello[] = {'h', 'i'};
    ASSERT_EQ(::write(pty.master, hello, 2), 2);
    for (int i = 0; i < 200 && device.bytesAvailable() < 2; ++i)
        usleep(5000);  // the pseudo-terminal passes bytes on asynchronously
    EXPECT_EQ(device.bytesAvailable(), 2);
    std::uint8_t got[4] = {};
    EXPECT_EQ(device.read(got, sizeof got), 2);
    EXPECT_EQ(device.write(hello, 2), 2);
    EXPECT_TRUE(device.outputQueueEmpty());
    EXPECT_TRUE(device.setBreak(true));
    EXPECT_TRUE(device.setBreak(false));
}

}  // namespace
}  // namespace rigwell

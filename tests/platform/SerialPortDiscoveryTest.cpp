/*
 * Checks how serial ports are found, described, probed and opened, what advice follows a failed
 * open, and how an opened device handles line settings and bytes. Temporary folders take the place
 * of the sysfs and device trees, passed to SerialPortDiscovery as root paths, and pseudo-terminals
 * take the place of hardware. An open returns a device that holds the port until it is destroyed,
 * or null with an error number, which then feeds errorText() or openFailureAdvice().
 */
#include "platform/PosixSerialDevice.h"
#include "platform/SerialPortDiscovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace rigwell {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal pair standing in for a serial device.
struct PseudoTerminal {
    // Owned by this object and closed in its destructor, so the object must not be copied: two
    // copies would close the same descriptor. It has to stay open while the path is in use, since
    // closing the master hangs up the other side.
    int master = -1;
    std::string path;
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // Both calls must come before the first open of the path; until unlockpt() the other side
        // cannot be opened.
        grantpt(master);
        unlockpt(master);
        // ptsname() returns a static buffer, so the name is copied at once, before another
        // pseudo-terminal can overwrite it.
        path = ptsname(master);
    }
    ~PseudoTerminal() { ::close(master); }
};

TEST(SerialPortDiscoveryTest, CandidatesFromSysfsInNameAndNumberOrder)
{
    // The process number keeps parallel runs apart, and the removal below clears what an aborted
    // run with the same number may have left.
    const fs::path root = fs::temp_directory_path() / ("rigwell-sysfs-" + std::to_string(getpid()));
    fs::remove_all(root);
    // tty0, console and ttyS1x get a device folder too, so their names alone must rule them out.
    for (const char* name : {"ttyUSB10", "ttyS0", "ttyUSB2", "ttyACM0", "rfcomm0", "tty0", "console", "ttyS1x", "ttyAMA0",
                             "ttymxc1", "ttySAC2"}) {
        fs::create_directories(root / name);
        // rfcomm0 is left without a device folder and must still be listed, unlike ttyS7 below.
        if (std::string(name) != "rfcomm0")
            fs::create_directories(root / name / "device");
    }
    fs::create_directories(root / "ttyS7");  // no device behind it: not a port
    SerialPortDiscovery discovery(root.string(), "/dev");
    // Prefixes sort by character code, which puts ttyUSB before ttymxc. Within a prefix the number
    // counts as a number: 2 comes before 10, where plain text order would put ttyUSB10 first.
    EXPECT_EQ(discovery.candidatePorts(),
              (std::vector<std::string>{"/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyAMA0", "/dev/ttyS0", "/dev/ttySAC2",
                                        "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttymxc1"}));
    fs::remove_all(root);
}

TEST(SerialPortDiscoveryTest, ProbeAndOpen)
{
    PseudoTerminal pty;
    SerialPortDiscovery discovery;
    // Probing must let go of the port again, or the open below would find it busy.
    EXPECT_EQ(discovery.probe(pty.path), PortProbe::Usable);
    EXPECT_EQ(discovery.probe("/nonexistent/ttyUSB0"), PortProbe::Absent);
    EXPECT_EQ(discovery.probe("/dev/null"), PortProbe::Absent);  // not a terminal

    int error = 0;
    auto device = discovery.open(pty.path, error);
    ASSERT_NE(device, nullptr) << error;
    // A second opener finds it busy until the first closes it.
    EXPECT_EQ(discovery.probe(pty.path), PortProbe::InUse);
    // Both openers are this one process, so the hold has to work between two descriptors and not
    // just between two processes.
    EXPECT_EQ(discovery.open(pty.path, error), nullptr);
    EXPECT_EQ(discovery.errorText(error), "Device or resource busy");
    device.reset();
    // The returned device is a temporary, closed at the end of this statement.
    EXPECT_NE(discovery.open(pty.path, error), nullptr);

    EXPECT_EQ(discovery.open("/nonexistent/ttyUSB0", error), nullptr);
    EXPECT_EQ(discovery.errorText(error), "No such file or directory");
}

TEST(SerialPortDiscoveryTest, KindsAndTheStableNamesOfUsbAdapters)
{
    const fs::path dev = fs::temp_directory_path() / ("rigwell-dev-" + std::to_string(getpid()));
    fs::remove_all(dev);
    fs::create_directories(dev / "serial" / "by-id");
    // Plain files are enough, because a description does not require a terminal behind the name.
    std::ofstream(dev / "ttyUSB0").put('x');
    std::ofstream(dev / "ttyUSB1").put('x');
    // The target is relative to the link's own folder: two steps up from serial/by-id leads to
    // ttyUSB0 in the test's device folder.
    fs::create_symlink("../../ttyUSB0", dev / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A6008isP-if00-port0");
    SerialPortDiscovery discovery("/nonexistent", dev.string());
    const PortDescription usb = discovery.describe((dev / "ttyUSB0").string());
    EXPECT_EQ(usb.kind, PortKind::Usb);
    EXPECT_EQ(usb.stableName, "usb-FTDI_FT232R_USB_UART_A6008isP-if00-port0");
    // No link points to ttyUSB1, so its stable name is empty.
    EXPECT_EQ(discovery.describe((dev / "ttyUSB1").string()).stableName, "");
    // Neither rfcomm0 nor ttyS0 exists in this folder; the kind follows from the name, and for the
    // network ports below from the scheme.
    EXPECT_EQ(discovery.describe((dev / "rfcomm0").string()).kind, PortKind::Bluetooth);
    EXPECT_EQ(discovery.describe((dev / "ttyS0").string()).kind, PortKind::Serial);
    EXPECT_EQ(discovery.describe("rfc2217://server:2000").kind, PortKind::Rfc2217);
    EXPECT_EQ(discovery.describe("tcp://server:2000").kind, PortKind::RawTcp);
    fs::remove_all(dev);
}

TEST(SerialPortDiscoveryTest, ABusyPortNamesTheProgramThatHoldsIt)
{
    PseudoTerminal pty;
    SerialPortDiscovery discovery;
    int error = 0;
    // Has to stay alive to the end of the test, as the advice looks for the process that has the
    // port open now.
    auto held = discovery.open(pty.path, error);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(discovery.open(pty.path, error), nullptr);
    // Drops the five characters of "/dev/", so that /dev/pts/3 becomes pts/3.
    const std::string name = pty.path.substr(5);
    // The kernel's own name for this process, cut to 15 characters for a long program name, so it
    // is read here rather than written out.
    std::ifstream comm("/proc/self/comm");
    std::string program;
    std::getline(comm, program);
    EXPECT_EQ(discovery.openFailureAdvice(pty.path, name, error),
              name + " is in use by " + program + " (process " + std::to_string(getpid()) +
                  "). Close it, or choose another port.");
    // Without anything in /proc to tell, only that it is busy.
    SerialPortDiscovery blind("/sys/class/tty", "/dev", "/nonexistent");
    EXPECT_EQ(blind.openFailureAdvice(pty.path, name, error), name + " is in use by another program. Close it, or choose another port.");
}

TEST(SerialPortDiscoveryTest, PermissionAdviceNamesTheDevicesGroup)
{
    const fs::path file = fs::temp_directory_path() / ("rigwell-ttyUSB-" + std::to_string(getpid()));
    std::ofstream(file).put('x');
    const group* dialout = getgrnam("dialout");
    // A user id of -1 leaves the owner as it is. Giving the file to the group takes membership or
    // privilege, so the test is skipped where that is lacking.
    if (dialout == nullptr || chown(file.c_str(), static_cast<uid_t>(-1), dialout->gr_gid) != 0)
        GTEST_SKIP() << "no group dialout to give the file to";
    chmod(file.c_str(), 0660);
    EXPECT_EQ(SerialPortDiscovery::permissionAdvice(file.string()),
              "You may not open " + file.string() +
                  ": it belongs to the group dialout. Add yourself with `sudo adduser $USER dialout` and log in again.");
    // A group that may not read and write it, or root's, is no help.
    chmod(file.c_str(), 0600);
    EXPECT_EQ(SerialPortDiscovery::permissionAdvice(file.string()), "");
    // The group may read and write again, which leaves root's group as the sole reason for the
    // empty advice below.
    chmod(file.c_str(), 0660);
    ASSERT_EQ(chown(file.c_str(), static_cast<uid_t>(-1), 0), 0);
    EXPECT_EQ(SerialPortDiscovery::permissionAdvice(file.string()), "");
    fs::remove(file);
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
    // The numbers are baud rate, data bits, parity code and stop bit code, where 0 is one stop
    // bit, 1 is one and a half and 2 is two.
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
            // Also holds for 14400, so the device must report the rate asked for even without a
            // termios constant for it.
            EXPECT_EQ(device.baudRate(), c.settings.baudRate);
        }
    }
    EXPECT_EQ(device.baudRate(), 9600u);  // refused settings leave the last good ones

    EXPECT_EQ(device.bytesAvailable(), 0);
    const std::uint8_t hello[] = {'h', 'i'};
    // Writing to the master is how bytes from the far end reach the device.
    ASSERT_EQ(::write(pty.master, hello, 2), 2);
    // Gives up after 200 waits of 5 ms, about one second, so that lost bytes fail the check below
    // instead of hanging the test.
    for (int i = 0; i < 200 && device.bytesAvailable() < 2; ++i)
        usleep(5000);  // the pseudo-terminal passes bytes on asynchronously
    EXPECT_EQ(device.bytesAvailable(), 2);
    std::uint8_t got[4] = {};
    // Four bytes are asked for and two are there: the read returns those two and does not wait for
    // more.
    EXPECT_EQ(device.read(got, sizeof got), 2);
    EXPECT_EQ(device.write(hello, 2), 2);
    // Holds although nobody has read the two bytes at the master.
    EXPECT_TRUE(device.outputQueueEmpty());
    EXPECT_TRUE(device.setBreak(true));
    EXPECT_TRUE(device.setBreak(false));
}

}  // namespace
}  // namespace rigwell

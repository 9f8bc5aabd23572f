/*
 * Builds example application files in memory for four receiver setups. Each builder calls small
 * helpers that start a record image as zeros, put the type and length in its first two bytes, fill
 * in fields directly or through RecordCatalog, write the image to the ApplicationFile and usually
 * mark the record as present. Writing and marking are separate steps, and output messages depend
 * on the marks, because each takes the first slot not yet present. The builders therefore expect a
 * file that holds no records yet. exampleFiles pairs every builder with a file name, and
 * anyReceiver extends the public fillEveryRecordType.
 */
#include "ExampleFiles.h"

#include "appfile/RecordCatalog.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <numbers>

namespace rigwell::test {

namespace rt = recordtype;
using F = FieldId;

namespace {

// Latitudes and longitudes are passed in degrees but stored in radians, so 48.8584 becomes about
// 0.8527.
constexpr double kDegree = std::numbers::pi / 180.0;

// N is the whole image size, including the type and length bytes. The length byte counts only what
// follows those two, so a 15-byte image stores 13. N must be at least 2, and N - 2 must fit in one
// byte.
template <std::size_t N>
std::array<std::uint8_t, N> blank(RecordType type)
{
    std::array<std::uint8_t, N> image{};
    image[0] = type;
    image[1] = static_cast<std::uint8_t>(N - 2);
    return image;
}

// Records with a single instance use the default index 0. Ports, reference nodes, outputs, device
// controls and antenna models pass their own index, which must match the one they were written
// under.
void present(ApplicationFile& file, RecordType type, int index = 0)
{
    file.setPresence(type, index, true);
}

// Only the device type differs between the examples. Unlike the record helpers, this one sets no
// presence mark.
void fileControl(ApplicationFile& file, std::uint8_t deviceType)
{
    file.writeFileControl(FileControlImage{3, deviceType, 1, 0});
}

void fileStorage(ApplicationFile& file, const char* name)
{
    auto image = blank<15>(rt::kFileStorage);
    const LocalDateTime t = exampleTime();
    // The year is stored as an offset from 1900 so that it fits in a byte: 2024 becomes 124. The
    // seconds of the example time are not written.
    image[10] = static_cast<std::uint8_t>(t.year - 1900);
    image[11] = static_cast<std::uint8_t>(t.month);
    image[12] = static_cast<std::uint8_t>(t.day);
    image[13] = static_cast<std::uint8_t>(t.hour);
    image[14] = static_cast<std::uint8_t>(t.minute);
    file.writeFileStorage(image, true);
    file.setStoredName(name);
    present(file, rt::kFileStorage);
}

void generalControls(ApplicationFile& file, int elevationMask, int positionType)
{
    auto image = blank<24>(rt::kGeneralControls);
    // Replaces the 22 that blank stored for this 24-byte image, so this must stay after the blank
    // call.
    image[1] = 21;
    RecordCatalog::setInteger(F::GeneralElevationMask, image, elevationMask);
    RecordCatalog::setInteger(F::GeneralMeasurementRate, image, 0);
    RecordCatalog::setInteger(F::GeneralPdopMask, image, 7);
    RecordCatalog::setInteger(F::GeneralRtkMode, image, 1);
    RecordCatalog::setInteger(F::GeneralPositionType, image, positionType);
    RecordCatalog::setInteger(F::GeneralGlonassL1TrackingType, image, 2);
    RecordCatalog::setInteger(F::GeneralGlonassL2TrackingType, image, 1);
    RecordCatalog::setReal(F::GeneralFirstFloat, image, 0.3);
    RecordCatalog::setReal(F::GeneralSecondFloat, image, 0.3);
    file.writeRecord(recordtype::kGeneralControls, 0, image);
    present(file, rt::kGeneralControls);
}

// Port numbers count from 0, so 1 means port 2. The baud argument is a code, not a rate: 7 stands
// for 115200 and 4 for 19200. Each value is cut to one byte.
SerialPortImage serialPort(int port, int baud, int parity, int flow, int channel)
{
    auto image = blank<8>(rt::kSerialPort);
    image[2] = static_cast<std::uint8_t>(port);
    image[3] = static_cast<std::uint8_t>(baud);
    image[4] = static_cast<std::uint8_t>(parity);
    image[5] = static_cast<std::uint8_t>(flow);
    image[6] = static_cast<std::uint8_t>(channel);
    return image;
}

// One port with the same settings both ways.
void port(ApplicationFile& file, int index, int baud, int parity = 0, int flow = 0)
{
    // Both directions get an identical image with channel 0, and one presence mark covers the
    // pair. A port whose directions differ has to be written by hand, as fillEveryRecordType does
    // for port 2.
    file.writePrimary(index, serialPort(index, baud, parity, flow, 0));
    file.writeSecondary(index, serialPort(index, baud, parity, flow, 0));
    present(file, rt::kSerialPort, index);
}

void referenceNode(ApplicationFile& file, int index, const char* name, double latitude, double longitude,
                   double height, int rtcmId, int cmrId)
{
    ReferenceNodeImage image{};
    image[0] = rt::kReferenceNode;
    image[1] = 37;
    image[2] = 0;
    // The node's index is also stored inside the image, so it has to agree with the index given to
    // writeReferenceNode.
    image[3] = static_cast<std::uint8_t>(index);
    RecordCatalog::setText(F::ReferenceName, image, name);
    RecordCatalog::setReal(F::ReferenceLatitude, image, latitude * kDegree);
    RecordCatalog::setReal(F::ReferenceLongitude, image, longitude * kDegree);
    RecordCatalog::setReal(F::ReferenceHeight, image, height);
    RecordCatalog::setInteger(F::ReferenceRtcmStationId, image, rtcmId);
    RecordCatalog::setInteger(F::ReferenceCmrStationId, image, cmrId);
    file.writeReferenceNode(index, image, true);
    present(file, rt::kReferenceNode, index);
}

// Counts present output messages from index 0 and stops at the first gap, so the result is also
// the next free slot. A mark beyond a gap is not counted. The bound keeps the scan within the
// slots that exist.
int outputCount(const ApplicationFile& file)
{
    int n = 0;
    while (n < ApplicationFile::kOutputMessageInstances && file.isPresent(rt::kOutputMessage, n))
        ++n;
    return n;
}

void output(ApplicationFile& file, int type, int port, int frequency, int option = 0, int offset = 0,
            int bandwidth = 0)
{
    auto image = blank<10>(rt::kOutputMessage);
    image[2] = static_cast<std::uint8_t>(type);
    image[3] = static_cast<std::uint8_t>(port);
    image[4] = static_cast<std::uint8_t>(frequency);
    // The frequency is a code: 3 gives 1 Hz and 1 gives 10 Hz. The option comes before the offset
    // in the parameter list, but the offset comes first in the image, at byte 5, with the option
    // at byte 6.
    image[5] = static_cast<std::uint8_t>(offset);
    image[6] = static_cast<std::uint8_t>(option);
    RecordCatalog::setInteger(F::OutputMessageBandwidth, image, bandwidth);
    // The slot is looked up before writing, and the mark set below moves the next call on by one.
    // Without that mark, the next output would get the same index and replace this one. Callers
    // must stay below kOutputMessageInstances.
    const int index = outputCount(file);
    file.writeRecord(recordtype::kOutputMessage, index, image);
    present(file, rt::kOutputMessage, index);
}

void antenna(ApplicationFile& file, double height, int type, int group, int method)
{
    auto image = blank<14>(rt::kAntenna);
    RecordCatalog::setReal(F::AntennaHeight, image, height);
    RecordCatalog::setInteger(F::AntennaType, image, type);
    RecordCatalog::setInteger(F::AntennaGroup, image, group);
    RecordCatalog::setInteger(F::AntennaMeasurementMethod, image, method);
    file.writeRecord(recordtype::kAntenna, 0, image);
    present(file, rt::kAntenna);
}

void deviceControl(ApplicationFile& file, int index, std::initializer_list<int> bytes, int tdmSlot = 0)
{
    auto image = blank<15>(rt::kDeviceControl);
    // Values start after the type and length bytes, so a list can hold at most 13. The base radio
    // in fillEveryRecordType uses all 13, ending at byte 14; shorter lists leave zeros behind
    // them.
    int at = 2;
    for (int b : bytes)
        image[static_cast<std::size_t>(at++)] = static_cast<std::uint8_t>(b);
    // The slot is written after the list and overrides any list value at the same place. Zero
    // means no slot is written, and the list stands as given.
    if (tdmSlot != 0)
        RecordCatalog::setInteger(F::RadioTdmSlot, image, tdmSlot);
    file.writeRecord(recordtype::kDeviceControl, index, image);
    present(file, rt::kDeviceControl, index);
}

// Single-byte fields from data; fields wider than a byte are set through the catalog (host order).
template <std::size_t N>
void simple(ApplicationFile& file, RecordType type, std::initializer_list<int> data,
            std::initializer_list<std::pair<FieldId, double>> wide = {})
{
    // At most N - 2 single-byte values fit, and the rest of the image stays zero. The record
    // always goes to index 0, so this helper suits only types with one instance here.
    auto image = blank<N>(type);
    int at = 2;
    for (int b : data)
        image[static_cast<std::size_t>(at++)] = static_cast<std::uint8_t>(b);
    // Wide fields are set after the bytes, so zeros in the byte list can hold their place. For the
    // heading adjustment, {0, 0, 0, 0, 4} puts 4 at byte 6, and 90.0 is then stored through the
    // catalog.
    for (const auto& [id, value] : wide) {
        // Values arrive as double whatever the field holds, so the catalog's kind picks the
        // setter. Integer fields drop any fraction; whole numbers such as 5000 or -1 pass
        // unchanged.
        const FieldKind kind = RecordCatalog::field(id).kind;
        if (kind == FieldKind::F32 || kind == FieldKind::F64)
            RecordCatalog::setReal(id, image, value);
        else
            RecordCatalog::setInteger(id, image, static_cast<std::int64_t>(value));
    }
    file.writeRecord(type, 0, image);
    present(file, type);
}

// A coordinate system block with recognisable contents; its meaning is the coordinate system code's.
void coordinateSystem(ApplicationFile& file, RecordType type, std::size_t length, std::uint8_t seed)
{
    std::vector<std::uint8_t> block(length);
    // The pattern wraps at 256: seed 0x11 gives 17, 24, 31 and so on, and at i = 35 the sum 262 is
    // stored as 6. Different seeds keep the two coordinate system blocks distinguishable.
    for (std::size_t i = 0; i < length; ++i)
        block[i] = static_cast<std::uint8_t>(seed + i * 7);
    file.writeCoordinateSystem(type, ApplicationFile::makeCoordinateSystemHeader(type, static_cast<std::uint16_t>(length)),
                               block);
    present(file, type);
}

void customAntennaModel(ApplicationFile& file, int index, int station, int blocks, const char* rinexName)
{
    CustomAntennaModelImage image{};
    image[0] = rt::kCustomAntennaModel;
    // Each block adds 44 bytes for its 22 values, two bytes apiece. One block gives a length of
    // 107, two give 151 and three give 195, which still fits in the length byte.
    image[1] = static_cast<std::uint8_t>(63 + 44 * blocks);
    image[2] = static_cast<std::uint8_t>(station);
    image[3] = static_cast<std::uint8_t>(blocks >= 2 ? 3 : 1);
    image[4] = 0;
    RecordCatalog::setText(F::ModelRinexName, image, rinexName);
    RecordCatalog::setInteger(F::ModelReferenceOffset, image, -125);
    RecordCatalog::setInteger(F::ModelAntennaId, image, 0);
    // The order ties block number to field: 0 is L1, 1 is L2 and 2 is the third. The blocks
    // argument must therefore not exceed 3.
    const FieldId blockIds[] = {F::ModelL1Block, F::ModelL2Block, F::ModelThirdBlock};
    for (int b = 0; b < blocks; ++b) {
        for (int e = 0; e < 22; ++e) {
            // North, east, up offsets, then a smooth elevation-dependent bias (0.1 mm).
            const int value = e < 3 ? (e == 2 ? 650 + 40 * b : 3 - e) : static_cast<int>(20 * std::sin(e * 0.3)) - b;
            RecordCatalog::setInteger(blockIds[b], image, value, e);
        }
    }
    file.writeRecord(recordtype::kCustomAntennaModel, index, image);
    present(file, rt::kCustomAntennaModel, index);
}

// A CSIB file of tests/appfile/data.
std::vector<std::uint8_t> csib(const std::string& name)
{
    const std::string path = std::string(RIGWELL_SOURCE_DIR) + "/tests/appfile/data/" + name;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that cannot be opened yields no bytes, just like an empty one, so this single check
    // catches both and the error names the path.
    if (bytes.empty())
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

void anyReceiver(ApplicationFile& file)
{
    // This must run first, because it writes patterned coordinate system blocks that the loop
    // below replaces with real ones. It has also marked both types as present, so the loop does
    // not need to.
    fillEveryRecordType(file);
    // Real coordinate systems, as the program made them from examples/dc/lambert_ground_scale.dc (the
    // Lambert 93 site "Lyon Ground" with its ground scale) with /DCIn_BlobAndConfigOut: the adjusted
    // CSIB that the receiver uses, and the original beside it.
    for (const auto& [type, name] : {std::pair{rt::kCoordinateSystem, "lyon-ground-adjusted.blb"},
                                     std::pair{rt::kOriginalCoordinateSystem, "lyon-ground-original.blb"}}) {
        const auto block = csib(name);
        file.writeCoordinateSystem(type, ApplicationFile::makeCoordinateSystemHeader(type, static_cast<std::uint16_t>(block.size())),
                                   block);
    }
}

void baseStation(ApplicationFile& file)
{
    fileControl(file, 15);
    fileStorage(file, "base");
    generalControls(file, 10, 0);
    // The outputs below name port index 1, which is the second of these two ports.
    port(file, 0, 5);
    port(file, 1, 7);
    referenceNode(file, 0, "CREF0001", 52.2053, 0.1218, 48.35, 1, 1);
    output(file, 2, 1, 3, 0);      // CMR+ on port 2 at 1 Hz
    output(file, 3, 1, 3, 0x11);   // RTCM RTK, version 2.3
    antenna(file, 1.8, 0, 0, 255);
    simple<3>(file, rt::kStaticKinematic, {1});
}

void rover(ApplicationFile& file)
{
    fileControl(file, 20);
    fileStorage(file, "rover");
    generalControls(file, 13, 3);
    port(file, 0, 7);
    port(file, 1, 5);
    port(file, 2, 4);
    // Outputs take slots in call order, so these six fill slots 0 to 5. The two of type 10 share a
    // port and rate and differ only in the option, 2 or 9, yet remain separate records.
    output(file, 6, 0, 3);      // GGA
    output(file, 13, 0, 3);     // GST
    output(file, 12, 0, 1);     // VTG at 10 Hz
    output(file, 8, 0, 3);      // ZDA
    output(file, 10, 2, 1, 2);  // GSOF position WGS84 at 10 Hz
    output(file, 10, 2, 1, 9);  // GSOF DOP values
    simple<8>(file, rt::kRtcmInput, {}, {{F::RtcmSeparationRange, 5000}, {F::RtcmStationId, -1}});
    simple<5>(file, rt::kCmrInput, {255});
    simple<8>(file, rt::kPositionMode, {0, 0, 0, 0, 3}, {{F::PositionCutoffLength, 8000}});
    antenna(file, 2.0, 0, 0, 255);
    deviceControl(file, 0, {6, 2, 1, 0, 0, 3, 1, 0, 0, 0});  // radio on port 3, rover, receive channel 3
    simple<3>(file, rt::kStaticKinematic, {0});
}

void machineControl(ApplicationFile& file)
{
    fileControl(file, 6);
    fileStorage(file, "machine");
    generalControls(file, 10, 3);
    port(file, 0, 7);
    port(file, 1, 6);
    // Port value 4 selects CAN-A here, so it needs no serial port record of its own.
    output(file, 36, 4, 1, 20);  // CAN Position on CAN-A at 10 Hz
    output(file, 36, 4, 3, 21);  // CAN Position Info at 1 Hz
    output(file, 7, 0, 1);       // GGK at 10 Hz
    deviceControl(file, 0, {2, 1, 0});                     // 1 PPS enabled, positive slope
    deviceControl(file, 1, {6, 1, 1, 0, 3, 3, 1, 2, 0});   // radio on port B-1, rover, channel 3
    simple<12>(file, rt::kReceiverMode, {4, 0});
    simple<26>(file, rt::kWaas, {3, 1, 0, 2, 0});
    simple<8>(file, rt::kPositionMode, {0, 0, 1, 0, 3}, {{F::PositionCutoffLength, 8000}});
    customAntennaModel(file, 0, 1, 2, "MACHINE ANT");
}

}  // namespace

// A constant time, rather than the clock, keeps the generated file storage record the same on
// every run.
LocalDateTime exampleTime()
{
    return {2024, 5, 17, 9, 30, 0};
}

// Output messages are appended after those already present, so a second call on the same file
// would add six more, while the other records are rewritten at their fixed indexes.
void fillEveryRecordType(ApplicationFile& file)
{
    fileControl(file, 0);
    fileStorage(file, "anyrecv");
    generalControls(file, 13, 0);

    port(file, 0, 7);
    // Port 2 receives at 115200 and transmits at 19200: two records in the file.
    file.writePrimary(1, serialPort(1, 7, 0, 0, 1));
    // The secondary record differs from the primary in its baud code, 4 against 7, and in its
    // channel, 2 against 1. The port helper would have written channel 0 in both.
    file.writeSecondary(1, serialPort(1, 4, 0, 0, 2));
    present(file, rt::kSerialPort, 1);
    port(file, 2, 5, 2, 1);
    port(file, 3, 0);

    referenceNode(file, 0, "CREF0001", 48.8584, 2.2945, 35.0, 1023, 31);
    // A short node has a length of 2, so only bytes 2 and 3 follow the header, and byte 3 repeats
    // index 1. The false passed below goes with this form, where referenceNode passes true for the
    // full one.
    ReferenceNodeImage shortNode{rt::kReferenceNode, 2, 1, 1};
    file.writeReferenceNode(1, shortNode, false);
    present(file, rt::kReferenceNode, 1);

    simple<4>(file, rt::kOperationalAlarms, {1, 0});
    // The braces set only the type and length; the remaining bytes start as zero, so only nonzero
    // settings strictly need assigning.
    DataLoggingImage logging{rt::kDataLogging, 18};
    RecordCatalog::setText(F::LoggingFileName, logging, "LOG00001");
    logging[10] = 3;
    logging[11] = 6;
    logging[12] = 0;
    logging[13] = 0xFE;
    logging[16] = 20;
    logging[17] = 15;
    logging[18] = 8;
    file.writeRecord(recordtype::kDataLogging, 0, logging);
    present(file, rt::kDataLogging);

    SvEnableImage sv{rt::kSvEnable, 56};
    // Satellite n has its byte at 2 + (n - 1), after the header: GPS 5 is at byte 6 and GPS 12 at
    // byte 13. Satellites not set here keep 0.
    sv[2 + 4] = 1;   // GPS 5: never use
    sv[2 + 11] = 2;  // GPS 12: always use
    file.writeRecord(recordtype::kSvEnable, 0, sv);
    present(file, rt::kSvEnable);
    GlonassSvEnableImage glonass{rt::kGlonassSvEnable, 24};
    glonass[2 + 7] = 1;
    file.writeRecord(recordtype::kGlonassSvEnable, 0, glonass);
    present(file, rt::kGlonassSvEnable);

    output(file, 2, 0, 3, 0, 0, 500);  // CMR+ limited to 500 bytes per second
    output(file, 3, 1, 3, 0x11);
    output(file, 4, 1, 1, 0x81);       // RT17 compact, streamed GLONASS almanac
    output(file, 6, 2, 3);
    output(file, 10, 2, 11, 2);
    output(file, 36, 3, 3, 20);

    antenna(file, 1.5, 0, 0, 255);
    deviceControl(file, 0, {0, 1});
    deviceControl(file, 1, {1, 1, 1});
    // The list fills the image to its last byte, and the slot number 3 is then stored over it
    // through the catalog.
    deviceControl(file, 2, {6, 1, 1, 1, 5, 0, 2, 0, 0, 4, 0, 0, 1}, 3);  // base radio, TDM slot 3
    deviceControl(file, 3, {2, 1, 1});
    deviceControl(file, 4, {10, 1, 1, 25});
    simple<3>(file, rt::kStaticKinematic, {1});

    coordinateSystem(file, rt::kCoordinateSystem, 500, 0x11);
    coordinateSystem(file, rt::kOriginalCoordinateSystem, 300, 0x5A);

    simple<10>(file, rt::kTimedActivation, {1, 124, 6, 1, 8, 0, 0, 24});
    simple<4>(file, rt::kShutdown, {1});
    simple<9>(file, rt::kRtkNetwork, {2, 1});
    simple<8>(file, rt::kRtcmInput, {}, {{F::RtcmSeparationRange, 10000}, {F::RtcmStationId, 42}});
    simple<26>(file, rt::kWaas, {3, 1, 0, 2, 0, 1, 1, 2});
    simple<5>(file, rt::kCmrInput, {5});
    simple<7>(file, rt::kNmeaHeadingAdjustment, {0, 0, 0, 0, 4}, {{F::HeadingAdjustment, 90.0}});
    customAntennaModel(file, 0, 0, 1, "ANY BASE ANT");
    customAntennaModel(file, 1, 1, 3, "ANY ROVER ANT");
    simple<12>(file, rt::kReceiverMode, {1, 1});
    simple<4>(file, rt::kTestMode, {1, 0});
    simple<8>(file, rt::kPositionMode, {0, 0, 1, 2, 3}, {{F::PositionCutoffLength, 100}});
}

// The table is built once, on the first call, and the returned reference stays valid until the
// program ends. It holds the builders rather than finished files, so a caller supplies an
// ApplicationFile and runs the builder on it.
const std::vector<ExampleFile>& exampleFiles()
{
    static const std::vector<ExampleFile> files = {
        {"any-receiver.cfg", anyReceiver},
        {"base-station-z5x.cfg", baseStation},
        {"rover-z6x.cfg", rover},
        {"machine-control-q-series.cfg", machineControl},
    };
    return files;
}

}  // namespace rigwell::test

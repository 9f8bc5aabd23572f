#pragma once

#include "appfile/RecordImages.h"
#include "receivers/DeviceType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

struct ReportContext;

// Report sections of the output, antenna, device, coordinate system, input and mode records. Each
// writes its heading, its lines and the empty line that ends it.
class EquipmentSections {
public:
    explicit EquipmentSections(ReportContext& context) : context_(context) {}

    // Receivers whose CMR+ output has a bandwidth line (set B).
    static bool hasBandwidthLimit(DeviceType type);

    void outputMessage(int index, const OutputMessageImage& image);
    void nmeaHeadingAdjustment(const NmeaHeadingAdjustmentImage& image);
    void antenna(const AntennaImage& image);
    void deviceControl(const DeviceControlImage& image);
    // heading: chosen by which coordinate system records the file holds.
    void coordinateSystem(const std::string& heading, const std::vector<std::uint8_t>& block);
    void rtkNetwork(const RtkNetworkImage& image);
    void rtcmInput(const RtcmInputImage& image);
    void cmrInput(const CmrInputImage& image);
    void customAntennaModel(int index, const CustomAntennaModelImage& image);
    void receiverMode(const ReceiverModeImage& image);
    void waas(const WaasImage& image);
    void positionMode(const PositionModeImage& image);
    // record: type, length byte and data as read.
    void unknownRecord(const std::vector<std::uint8_t>& record);

private:
    void line(const std::string& text);
    void end();
    void radio(const DeviceControlImage& image);
    void calibrationBlock(const char* heading, const CustomAntennaModelImage& image, int block);

    ReportContext& context_;
};

}  // namespace rigwell

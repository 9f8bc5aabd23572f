#pragma once

#include "appfile/RecordImages.h"
#include "receivers/DeviceType.h"

#include <string>

namespace rigwell {

struct ReportContext;

// Report sections of the file, general, port, reference, logging, satellite and timing records. Each
// writes its heading, its lines and the empty line that ends it.
class GeneralSections {
public:
    explicit GeneralSections(ReportContext& context) : context_(context) {}

    // The report's name of a device type ("Any Receiver" for unlisted codes).
    static std::string deviceTypeReportName(DeviceType type);
    // Receivers with tracking settings (set A).
    static bool hasTrackingSettings(DeviceType type);

    void fileControl(const FileControlImage& image);
    void fileStorage(const FileStorageImage& image);
    void generalControls(const GeneralControlsImage& image);
    void serialPort(const SerialPortImage& image);
    void referenceNode(const ReferenceNodeImage& image);
    void operationalAlarms(const OperationalAlarmsImage& image);
    void dataLogging(const DataLoggingImage& image);
    void svEnable(const SvEnableImage& image);
    void glonassSvEnable(const GlonassSvEnableImage& image);
    void staticKinematic(const StaticKinematicImage& image);
    void timedActivation(const TimedActivationImage& image);
    void shutdown(const ShutdownImage& image);
    void testMode(const TestModeImage& image);
    void channelControl(const ChannelControlImage& image);

private:
    void line(const std::string& text);
    void end();

    ReportContext& context_;
};

}  // namespace rigwell

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/FileFlows.h"
#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "platform/PosixFileSystem.h"
#include "receivers/ReceiverIdentity.h"
#include "shell/TerminalText.h"
#include "shell/cli/CliCommand.h"
#include "shell/cli/TerminalDialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace rigwell::cli {

namespace {

namespace rt = recordtype;

// One application file being worked on, with everything the file flows need.
struct Session {
    Session(CliStreams& io, bool assumeYes)
        : dialogs(io, assumeYes), container(file, dialogs), flows(file, container, dialogs, disk, options, identity)
    {
    }

    ApplicationFile file;
    TerminalDialogs dialogs;
    Container container;
    PosixFileSystem disk;
    OpenFlowOptions options;
    ReceiverIdentity identity;  // no receiver is attached
    FileFlows flows;
};

std::string formatReal(double value, bool single)
{
    char text[64];
    std::snprintf(text, sizeof text, single ? "%.9g" : "%.15g", value);
    return text;
}

std::string hex(std::span<const std::uint8_t> bytes)
{
    std::string out;
    char pair[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", bytes[i]);
        out += pair;
    }
    return out;
}

// Device types whose byte 9 of the General Controls record is the GPS L2 tracking type.
bool perSignalTracking(int deviceType)
{
    static constexpr int kTypes[] = {0, 11, 15, 20, 22, 23, 25, 33, 34, 35, 36, 37, 50, 52, 58};
    return std::find(std::begin(kTypes), std::end(kTypes), deviceType) != std::end(kTypes);
}

std::string joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : ", ") + w;
    return out;
}

// The words of an Output Message record's option byte, which mean something per message type.
std::string optionWords(int messageType, int option)
{
    switch (messageType) {
    case 1:
    case 2: return RecordCatalog::valueText(TextTable::CmrFormat, option);
    case 3: return joined(RecordCatalog::bitTexts(TextTable::RtcmOptionBits, option));
    case 4: return joined(RecordCatalog::bitTexts(TextTable::Rt17OptionBits, option));
    case 10: return RecordCatalog::valueText(TextTable::GsofMessage, option);
    case 36: return RecordCatalog::valueText(TextTable::CanMessage, option);
    default: return {};
    }
}

class Dumper {
public:
    Dumper(const ApplicationFile& file, std::ostream& out) : file_(file), out_(out)
    {
        FileControlImage fc{};
        if (file_.readFileControl(fc))
            deviceType_ = fc[1];
    }

    void header(int type, const std::string& name, int instance, int length, const char* part = nullptr)
    {
        out_ << type << ' ' << name << ", instance " << instance;
        if (part != nullptr)
            out_ << " (" << part << ')';
        out_ << ", length " << length << '\n';
    }

    // The decoded fields of one host-order image; limit is how many bytes of it the record carries.
    void fields(RecordType type, std::span<const std::uint8_t> image, std::size_t limit)
    {
        for (const FieldInfo* f : RecordCatalog::fields(type)) {
            if (f->offset + static_cast<std::size_t>(f->width) * f->count > limit)
                continue;
            if (f->conditionOffset >= 0 && image[static_cast<std::size_t>(f->conditionOffset)] != f->conditionValue)
                continue;
            if (type == rt::kDeviceControl && !deviceField(f->id, image[2]))
                continue;
            out_ << "    " << f->name << ": " << value(*f, image) << '\n';
        }
    }

    void all()
    {
        for (const RecordInfo& info : RecordCatalog::records())
            record(info);
        std::vector<std::uint8_t> unknown;
        for (int i = 0; i < ApplicationFile::kUnknownRecordInstances; ++i) {
            if (!file_.isUnknownPresent(i) || !file_.readUnknown(i, unknown) || unknown.size() < 2)
                continue;
            header(unknown[0], "unknown record", i, unknown[1]);
            out_ << "    data: " << hex(std::span<const std::uint8_t>(unknown).subspan(2)) << '\n';
        }
    }

private:
    // Bytes 3 to 14 of a Device Control record mean something per device; the fields tied to one
    // device carry that condition, these general ones are sorted out here.
    static bool deviceField(FieldId id, int device)
    {
        const bool ownLayout = device == 6 || device == 7 || device == 10;
        const bool defined = device <= 7 || device == 10;
        switch (id) {
        case FieldId::DeviceControlState: return !ownLayout && defined;
        case FieldId::DeviceControlEdge: return device == 1 || device == 2;
        case FieldId::DeviceControlSettings: return !defined;
        default: return true;
        }
    }

    std::string value(const FieldInfo& f, std::span<const std::uint8_t> image)
    {
        if (f.kind == FieldKind::Text)
            return '"' + terminalSafe(RecordCatalog::text(f.id, image)) + '"';  // names from receivers
        if (f.kind == FieldKind::Bytes)
            return hex(image.subspan(f.offset, f.width));
        if (f.kind == FieldKind::F32 || f.kind == FieldKind::F64)
            return formatReal(RecordCatalog::real(f.id, image), f.kind == FieldKind::F32);
        if (f.count > 1) {
            std::string list;
            for (int e = 0; e < f.count; ++e)
                list += (e == 0 ? "" : " ") + std::to_string(RecordCatalog::integer(f.id, image, e));
            return list;
        }
        const auto v = RecordCatalog::integer(f.id, image);
        std::string words = RecordCatalog::valueText(f.id, image);
        switch (f.id) {
        case FieldId::GeneralTrackingType:
            words = RecordCatalog::valueText(
                perSignalTracking(deviceType_) ? TextTable::GpsL2TrackingType : TextTable::TrackingType,
                static_cast<int>(v));
            break;
        case FieldId::SerialPortPort:
            words = RecordCatalog::serialPortName(deviceType_, static_cast<int>(v));
            break;
        case FieldId::OutputMessagePort:
            words = RecordCatalog::portName(deviceType_, image[2], static_cast<int>(v));
            break;
        case FieldId::OutputMessageOption:
            words = optionWords(image[2], static_cast<int>(v));
            break;
        case FieldId::DeviceControlState:
            words = RecordCatalog::valueText(image[2] == 0 ? TextTable::ChargerState : TextTable::EnabledDisabled,
                                             static_cast<int>(v));
            break;
        default:
            break;
        }
        std::string text = std::to_string(v);
        if (!words.empty())
            text += " \"" + words + '"';
        return text;
    }

    void record(const RecordInfo& info)
    {
        const RecordType type = info.type;
        switch (type) {
        case rt::kFileControl: {
            FileControlImage fc{};
            if (!file_.readFileControl(fc))
                return;
            header(type, info.name, 0, 4);
            fields(type, fc, fc.size());
            return;
        }
        case rt::kSerialPort:
            for (int i = 0; i < ApplicationFile::kSerialPortInstances; ++i) {
                SerialPortImage image{};
                if (!file_.isPresent(type, i))
                    continue;
                if (file_.readPrimary(i, image)) {
                    header(type, info.name, i, image[1], "primary");
                    fields(type, image, image.size());
                }
                if (file_.readSecondary(i, image) && image[6] == 2) {
                    header(type, info.name, i, image[1], "secondary");
                    fields(type, image, image.size());
                }
            }
            return;
        case rt::kReferenceNode:
            for (int i = 0; i < ApplicationFile::kReferenceNodeInstances; ++i) {
                ReferenceNodeImage image{};
                bool withExtension = false;
                if (!file_.isPresent(type, i) || !file_.readReferenceNode(i, image, &withExtension))
                    continue;
                header(type, info.name, i, withExtension ? 37 : 2);
                fields(type, image, withExtension ? image.size() : 4);
            }
            return;
        case rt::kCoordinateSystem:
        case rt::kOriginalCoordinateSystem: {
            CoordinateSystemHeader csHeader{};
            std::vector<std::uint8_t> block;
            if (!file_.isPresent(type) || !file_.readCoordinateSystem(type, csHeader, block))
                return;
            header(type, info.name, 0, static_cast<int>(block.size()));
            out_ << "    data block: " << block.size() << " bytes\n";
            return;
        }
        default:
            break;
        }
        std::vector<std::uint8_t> image(info.imageSize);
        for (int i = 0; i < info.instances; ++i) {
            if (!file_.isPresent(type, i) || !file_.readRecord(type, i, image))
                continue;
            header(type, info.name, i, image[1]);
            const std::size_t carried = type == rt::kCustomAntennaModel ? image[1] + 2u : info.fileSize;
            fields(type, image, std::min<std::size_t>(carried, image.size()));
        }
    }

    const ApplicationFile& file_;
    std::ostream& out_;
    int deviceType_ = 0;
};

int dump(const std::vector<std::string>& args, CliStreams& io)
{
    if (args.size() != 1) {
        io.err << "Usage: rigwell-cli dump FILE\n";
        return 1;
    }
    Session session(io, true);
    if (!session.flows.readPath(args[0]))
        return 1;
    Dumper(session.file, io.out).all();
    return 0;
}

int rewrite(const std::vector<std::string>& args, CliStreams& io)
{
    std::vector<std::string> paths;
    bool assumeYes = false;
    for (const auto& a : args) {
        if (a == "--yes")
            assumeYes = true;
        else
            paths.push_back(a);
    }
    if (paths.size() != 2) {
        io.err << "Usage: rigwell-cli rewrite [--yes] IN OUT\n";
        return 1;
    }
    // An empty IN would fall through to the Open dialog, which a terminal cannot show.
    for (const auto& [path, what] : {std::pair{paths[0], "IN"}, std::pair{paths[1], "OUT"}}) {
        if (path.empty()) {
            io.err << "rigwell-cli rewrite: " << what << " is an empty file name\n";
            return 1;
        }
    }
    Session session(io, assumeYes);
    session.options.inputFile = paths[0];
    if (!session.flows.open())
        return 1;
    const auto image = session.container.writeFileImage();
    if (!image) {
        io.err << "rigwell-cli: \"" << paths[0] << "\" is too large to be written as an application file\n";
        return 1;
    }
    if (!session.disk.replaceFile(paths[1], *image)) {
        io.err << "rigwell-cli: unable to write \"" << paths[1] << "\"\n";
        return 1;
    }
    return 0;
}

const CliRegistration kDump({"dump", "dump FILE                 print every record of an application file", dump});
const CliRegistration kRewrite(
    {"rewrite", "rewrite [--yes] IN OUT    open IN as the editor does and write it to OUT", rewrite});

}  // namespace

}  // namespace rigwell::cli

/*
 * Defines the dump, rewrite, export, import and diff subcommands and registers them through
 * constants at the end. Commands that read an application file set up a Session, which ties the
 * parsed file to its container, dialogs and disk access, and let its flows do the reading. From
 * there dump prints the records directly, while export and diff go through a tree of text nodes,
 * and import runs that path backwards from JSON to a file. Commands that write a file build the
 * complete output in memory first, then ask mayReplace, and only then replace the target, so an
 * earlier failure leaves it untouched.
 */
#include "appfile/ApplicationFile.h"
#include "appfile/ApplicationFileText.h"
#include "appfile/Container.h"
#include "appfile/FileFlows.h"
#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "platform/IniSettingsReader.h"
#include "platform/JsonText.h"
#include "platform/PosixFileSystem.h"
#include "receivers/ReceiverIdentity.h"
#include "shell/ProgramAntennas.h"
#include "shell/TerminalText.h"
#include "shell/cli/CliCommand.h"
#include "shell/cli/ProtectedFiles.h"
#include "shell/cli/StandardInput.h"
#include "shell/cli/TerminalDialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace rigwell::cli {

namespace {

namespace rt = recordtype;

// One application file being worked on, with everything the file flows need.
struct Session {
    // Members are handed to one another here, and C++ initializes them in declaration order,
    // whatever the order of this list. flows takes six of the others, so it must stay declared
    // last, with container after file and dialogs, and disk after posix.
    Session(CliStreams& io, bool assumeYes)
        : dialogs(io, assumeYes), container(file, dialogs), disk(posix, io.in),
          flows(file, container, dialogs, disk, options, identity)
    {
    }

    ApplicationFile file;
    TerminalDialogs dialogs;
    Container container;
    PosixFileSystem posix;
    StandardInputFileSystem disk;  // "-" is standard input
    // rewrite sets inputFile here after construction but before it calls flows.open.
    OpenFlowOptions options;
    ReceiverIdentity identity;  // no receiver is attached
    FileFlows flows;
};

// Nine significant digits are enough to tell any two floats apart, and fifteen keep a double free
// of binary noise. A single 0.1 therefore prints as 0.100000001 and a double 0.1 as 0.1.
std::string formatReal(double value, bool single)
{
    char text[64];
    std::snprintf(text, sizeof text, single ? "%.9g" : "%.15g", value);
    return text;
}

class Dumper {
public:
    // The device type is fetched up front because value() needs it to put words to integer fields
    // of any record. It stays 0 when the file control record cannot be read. The file and stream
    // are held by reference and must outlive the Dumper.
    Dumper(const ApplicationFile& file, std::ostream& out) : file_(file), out_(out)
    {
        FileControlImage fc{};
        if (file_.readFileControl(fc))
            deviceType_ = fc[1];
    }

    // The caller supplies the length, since not every record type takes it from byte 1 of its
    // image. part is given only where one instance is printed as two blocks.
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
        for (const FieldInfo* f : ApplicationFileText::carriedFields(type, image, limit))
            out_ << "    " << f->name << ": " << value(*f, image) << '\n';
    }

    void all()
    {
        for (const RecordInfo& info : RecordCatalog::records())
            record(info);
        std::vector<std::uint8_t> unknown;
        for (int i = 0; i < ApplicationFile::kUnknownRecordInstances; ++i) {
            // The size test comes last because it needs the bytes just read. Type and length are
            // taken from the first two bytes and the data starts at the third, so a shorter record
            // would be indexed out of range. For bytes 200, 3, 7, 8, 9 the header shows type 200
            // and length 3, and the data line holds the last three.
            if (!file_.isUnknownPresent(i) || !file_.readUnknown(i, unknown) || unknown.size() < 2)
                continue;
            header(unknown[0], "unknown record", i, unknown[1]);
            out_ << "    data: " << ApplicationFileText::hex(std::span<const std::uint8_t>(unknown).subspan(2)) << '\n';
        }
    }

private:
    // Kinds are tested before the element count, so only integer fields reach the list form and
    // the form with words.
    std::string value(const FieldInfo& f, std::span<const std::uint8_t> image)
    {
        if (f.kind == FieldKind::Text)
            return '"' + terminalSafe(RecordCatalog::text(f.id, image)) + '"';  // names from receivers
        // subspan does not check its bounds, so the field must lie wholly inside the image.
        if (f.kind == FieldKind::Bytes)
            return ApplicationFileText::hex(image.subspan(f.offset, f.width));
        if (f.kind == FieldKind::F32 || f.kind == FieldKind::F64)
            return formatReal(RecordCatalog::real(f.id, image), f.kind == FieldKind::F32);
        // Elements are joined by single blanks, for example 4 0 7 for a count of 3. Lists get no
        // words.
        if (f.count > 1) {
            std::string list;
            for (int e = 0; e < f.count; ++e)
                list += (e == 0 ? "" : " ") + std::to_string(RecordCatalog::integer(f.id, image, e));
            return list;
        }
        const auto v = RecordCatalog::integer(f.id, image);
        // The number is printed even when words exist for it, and the words follow in quotes, so a
        // value without words still shows.
        const std::string words = ApplicationFileText::fieldWords(f, image, deviceType_);
        std::string text = std::to_string(v);
        if (!words.empty())
            text += " \"" + words + '"';
        return text;
    }

    // Types with their own read call, or with a length that needs special care, are handled in the
    // switch and return from it. The rest break out to the generic loop below. Absent or
    // unreadable records print nothing.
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
                // Both parts of an instance are read into the same image, so the primary must be
                // printed before the secondary is read.
                if (file_.readPrimary(i, image)) {
                    header(type, info.name, i, image[1], "primary");
                    fields(type, image, image.size());
                }
                // The read stands before the test so that byte 6 is the one of the secondary, not
                // one left over from the primary. A secondary with another value there is not
                // shown.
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
                // The length leaves out the two leading bytes for type and length. Without the
                // extension it is thus 2 while the field limit below is 4, which keeps extension
                // fields the file does not hold out of the listing.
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
            // Only the size of the block is reported; its content is not decoded.
            out_ << "    data block: " << block.size() << " bytes\n";
            return;
        }
        default:
            break;
        }
        // One buffer of the catalog's image size serves all instances of the type.
        std::vector<std::uint8_t> image(info.imageSize);
        for (int i = 0; i < info.instances; ++i) {
            if (!file_.isPresent(type, i) || !file_.readRecord(type, i, image))
                continue;
            header(type, info.name, i, image[1]);
            // The custom antenna model varies in length, so its extent comes from its own length
            // byte plus the two leading bytes: a length of 60 gives 62. Other types use the fixed
            // file size of the catalog. The minimum below keeps the limit within the image when
            // either figure is larger.
            const std::size_t carried = type == rt::kCustomAntennaModel ? image[1] + 2u : info.fileSize;
            fields(type, image, std::min<std::size_t>(carried, image.size()));
        }
    }

    const ApplicationFile& file_;
    std::ostream& out_;
    int deviceType_ = 0;
};

// operands[0] is used unchecked here, which relies on the operand counts given at registration.
// The same holds for the other handlers.
int dump(const ParsedArguments& args, CliStreams& io)
{
    Session session(io, true);
    if (!session.flows.readPath(args.operands[0]))
        return 1;
    Dumper(session.file, io.out).all();
    return 0;
}

int rewrite(const ParsedArguments& args, CliStreams& io)
{
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    // An empty IN would fall through to the Open dialog, which a terminal cannot show.
    for (const auto& [path, what] : {std::pair{in, "IN"}, std::pair{out, "OUT"}}) {
        if (path.empty()) {
            io.err << "rigwell-cli rewrite: " << what << " is an empty file name\n";
            return 1;
        }
    }
    Session session(io, args.has("yes"));
    session.options.inputFile = in;
    FileLocation location;
    if (!session.flows.open(location))
        return 1;
    // An empty result means the content does not fit the format, and it is caught before OUT is
    // touched.
    const auto image = session.container.writeFileImage();
    if (!image) {
        io.err << "rigwell-cli: \"" << in << "\" is too large to be written as an application file\n";
        return 1;
    }
    if (!mayReplace(session.disk, out, args.has("force"), io))
        return 1;
    if (!session.disk.replaceFile(out, *image)) {
        io.err << "rigwell-cli: unable to write \"" << out << "\"\n";
        return 1;
    }
    return 0;
}

// The names of the measurement methods of the program's antenna library (the one the report asks),
// so that the text names a measured height's method as the report does.
class AntennaMethodNames {
public:
    // The library is loaded once per object, so diff shares one object between its two files.
    AntennaMethodNames() : library_(loadProgramAntennas(IniSettingsReader())) {}

    ApplicationFileText::AntennaMethods query()
    {
        // The returned function captures this, so it must not be used after the object is gone.
        return [this](int typeId, int group) { return names(typeId, group); };
    }

private:
    // Gives nothing when the group or the antenna type is not in the library, which differs from
    // an empty list for an antenna without methods.
    std::optional<std::vector<std::string>> names(int typeId, int group)
    {
        std::string groupName;
        bool groupFound = group == 0;
        // Groups count from 1 in the order nextGroup yields them, and 0 stands for no group, which
        // skips the loop. For group 3 the third call leaves its name in groupName, and testing
        // groupFound first prevents a fourth call from overwriting it. A number past the last
        // group ends the loop with groupFound still false.
        for (int state = 0, number = 1; !groupFound && library_->nextGroup(state, groupName) == 0; ++number)
            groupFound = number == group;
        AntennaRecord antenna;
        antenna.typeId = typeId;
        if (!groupFound || library_->fillAntennaRecord(group == 0 ? std::string() : groupName, AntennaLibrary::kFillAll,
                                                       antenna) != 0)
            return std::nullopt;
        std::vector<std::string> result;
        for (int i = 0; i < antenna.methodCount(); ++i) {
            MethodRecord method;
            const bool named = library_->measurementMethod(antenna, antenna.methodIds[static_cast<std::size_t>(i)], method) == 0;
            // A method that cannot be looked up still adds an empty name, so positions in the
            // result match those in methodIds.
            result.push_back(named ? method.name : std::string());
        }
        return result;
    }

    std::unique_ptr<CalibrationFileLibrary> library_;
};

// The text form of a file read as dump reads it; nothing when it could not be read (said on stderr).
std::optional<TextNode> textFormOf(const std::string& path, CliStreams& io, AntennaMethodNames& methods)
{
    // Each call has a session of its own, so the two files of a diff never share a container or
    // dialogs.
    Session session(io, true);
    if (!session.flows.readPath(path))
        return std::nullopt;
    return ApplicationFileText::exportFile(session.file, methods.query());
}

int exportText(const ParsedArguments& args, CliStreams& io)
{
    AntennaMethodNames methods;
    const auto text = textFormOf(args.operands[0], io, methods);
    if (!text)
        return 1;
    const std::string json = toJson(*text);
    // Without OUT there is no file to replace, so the mayReplace check is skipped and the JSON
    // goes out as it is.
    if (args.operands.size() == 1) {
        io.out << json;
        return 0;
    }
    PosixFileSystem disk;
    if (!mayReplace(disk, args.operands[1], args.has("force"), io))
        return 1;
    if (!disk.replaceFile(args.operands[1], std::vector<std::uint8_t>(json.begin(), json.end()))) {
        io.err << "rigwell-cli: unable to write \"" << args.operands[1] << "\"\n";
        return 1;
    }
    return 0;
}

int importText(const ParsedArguments& args, CliStreams& io)
{
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    const bool internalOnly = args.has("internal-only");
    constexpr std::size_t kLargestText = 16u << 20;  // far above the text of the largest application file
    PosixFileSystem disk;
    StandardInputFileSystem input(disk, io.in);
    // One byte more than the limit is requested so that a text of exactly 16,777,216 bytes can be
    // told from a longer one. The longer one comes back one byte over and is refused, without
    // reading the rest.
    const auto bytes = input.readPrefix(in, kLargestText + 1);
    if (!bytes) {
        io.err << "rigwell-cli: unable to open \"" << in << "\"\n";
        return 1;
    }
    if (bytes->size() > kLargestText) {
        io.err << "rigwell-cli: \"" << in << "\" is too large for the text of an application file\n";
        return 1;
    }
    std::string error;
    // The view points into bytes without copying, so bytes must live until parsing is done.
    const auto document = fromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!document) {
        io.err << "rigwell-cli: \"" << in << "\" is not JSON: " << error << '\n';
        return 1;
    }
    ApplicationFile file;
    AntennaMethodNames methods;
    const auto report =
        ApplicationFileText::importFile(*document, file, [internalOnly] { return internalOnly; }, methods.query());
    // The first refusals say what is wrong; a text that is wrong throughout need not list it all.
    constexpr std::size_t kRefusalsShown = 20;
    // With 23 refusals, 20 are printed and the line after the loop reports 3 more; with exactly 20
    // that line is left out.
    for (std::size_t i = 0; i < report.refusals.size() && i < kRefusalsShown; ++i)
        io.err << "rigwell-cli: " << in << ": " << report.refusals[i] << '\n';
    if (report.refusals.size() > kRefusalsShown)
        io.err << "rigwell-cli: " << in << ": " << report.refusals.size() - kRefusalsShown << " more refusals\n";
    for (const auto& w : report.warnings)
        io.err << "rigwell-cli: " << in << ": warning: " << w << '\n';
    // Warnings alone do not stop the import. This test follows both loops so that the user sees
    // warnings and refusals together.
    if (!report.refusals.empty())
        return 1;
    // No Session is needed since no application file is opened; the container alone turns the
    // imported records into bytes.
    TerminalDialogs dialogs(io, true);
    Container container(file, dialogs);
    const auto image = container.writeFileImage();
    if (!image) {
        io.err << "rigwell-cli: \"" << in << "\" is too large to be written as an application file\n";
        return 1;
    }
    if (!mayReplace(disk, out, args.has("force"), io))
        return 1;
    if (!disk.replaceFile(out, *image)) {
        io.err << "rigwell-cli: unable to write \"" << out << "\"\n";
        return 1;
    }
    return 0;
}

// Exit status as diff(1) has it: 0 equal, 1 different, 2 trouble.
int diffFiles(const ParsedArguments& args, CliStreams& io)
{
    AntennaMethodNames methods;
    const auto before = textFormOf(args.operands[0], io, methods);
    // The second file is read only if the first succeeded, so trouble with the first ends the
    // command at once.
    const auto after = before ? textFormOf(args.operands[1], io, methods) : std::nullopt;
    if (!before || !after)
        return 2;
    const auto lines = ApplicationFileText::differences(*before, *after);
    // Differences go to standard output and trouble to standard error, so a script can capture the
    // list by itself.
    for (const auto& line : lines)
        io.out << line << '\n';
    return lines.empty() ? 0 : 1;
}

// The two numbers before the handler are the least and greatest operand counts.
const CliRegistration kDump({"dump", "FILE", "Print every record of an application file with its decoded fields (FILE - is standard input).",
                             {}, 1, 1, dump});

// The option names must match the strings the handler passes to args.has, here "yes" and "force".
const CliRegistration kRewrite({"rewrite", "[--yes] [--force] IN OUT", "Open IN as the editor does and write it to OUT.",
                                {{"yes", "", "answer Yes to the questions of the open flow (an older file version is updated)"},
                                 kForce},
                                2, 2, rewrite});
// One or two operands are allowed, and exportText tells the two forms apart by their number.
const CliRegistration kExport({"export", "[--force] FILE.cfg [OUT.json]",
                               "Write every record of FILE as JSON text, to standard output without OUT (FILE - is standard input).",
                               {kForce}, 1, 2, exportText});
const CliRegistration kImport({"import", "[--internal-only] [--force] FILE.json OUT.cfg",
                               "Check the JSON text of an application file and write the file; nothing is written when a value is "
                               "refused (FILE.json - is standard input).",
                               {{"internal-only", "", "allow the records and values of internal features"}, kForce}, 2, 2,
                               importText});
// The last value equals the status diffFiles returns on trouble, because 1 already means that the
// files differ. The other registrations leave this argument out.
const CliRegistration kDiff({"diff", "A.cfg B.cfg",
                             "List the differences field by field; the exit status is 0 when the files are equal, 1 when they "
                             "differ and 2 on trouble.",
                             {}, 2, 2, diffFiles, 2});

}  // namespace

}  // namespace rigwell::cli

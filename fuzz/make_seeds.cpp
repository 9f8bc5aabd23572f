// Writes the seed corpus of every fuzz target, each made by the program's own writers:
//   fuzz_make_seeds OUT_DIR SOURCE_DIR
// gives OUT_DIR/<target>/<seed> for appfile, report, receive, identification, rfc2217, directory,
// cmdline, keyfile, csib, dc, grid, antenna, textform and settings. The record sets are those behind
// examples/ and one with every record type; the DC files and the geoid grid are the ones in
// examples/dc; the antenna seeds are the shipped catalogue, the antenna tests' texts and entries of
// the installed NGS file; the settings seeds are files QSettings wrote.
#include "FuzzSupport.h"

#include "../tests/antennalib/AntennaFixtures.h"
#include "../tests/appfile/ExampleFiles.h"
#include "../tests/support/RandomApplicationFiles.h"
#include "appfile/ApplicationFile.h"
#include "appfile/ApplicationFileText.h"
#include "platform/JsonText.h"
#include "antennalib/files/CalibrationFileLibrary.h"
#include "appfile/Container.h"
#include "comm/Frame.h"
#include "platform/QtSettingsStore.h"
#ifndef RIGWELL_FUZZ_NO_COMPONENTS
#include "cscomponents/proj/CsibCodec.h"
#include "cscomponents/proj/DcToIRecord.h"
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace rigwell;
using Bytes = std::vector<std::uint8_t>;

// Root of all output. main sets it before the first seed is written, and every path given to
// seed() is taken relative to it.
fs::path gOut;

// Creates the target's folder on demand, so callers need no set-up. A second seed with the same
// target and name replaces the first, so names must differ within a target.
void seed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(gOut / target);
    // Binary mode keeps newline bytes as they are on every platform. The stream is a temporary, so
    // the file is flushed and closed when this statement ends.
    std::ofstream(gOut / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies by the string's length, not up to a terminator, so NUL bytes inside the text reach the
// file. The command line and antenna seeds depend on that.
void seed(const std::string& target, const std::string& name, const std::string& text)
{
    seed(target, name, Bytes(text.begin(), text.end()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file. antennaSeeds uses
// this to notice that the NGS file is not installed.
Bytes fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void append(Bytes& to, const Bytes& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Takes the first part by value, so a short braced list such as a mode byte and a chunk byte can
// be put in front of a long body.
Bytes joined(Bytes a, const Bytes& b)
{
    append(a, b);
    return a;
}

// The application file images: every example record set and one with every record type.
std::vector<std::pair<std::string, Bytes>> applicationFiles()
{
    std::vector<std::pair<std::string, Bytes>> images;
    // Each image gets its own file and container, so no record carries over from one example to
    // the next. An image the container does not write is left out of the list.
    auto written = [&images](const std::string& name, const std::function<void(ApplicationFile&)>& fill) {
        fuzz::QuietDialogs dialogs;
        ApplicationFile file(test::exampleTime);
        fill(file);
        Container container(file, dialogs);
        if (auto image = container.writeFileImage())
            images.emplace_back(name, std::move(*image));
    };
    for (const auto& example : test::exampleFiles())
        written(example.fileName, example.fill);
    written("every-record-type.cfg", test::fillEveryRecordType);
    // The fill does nothing, which gives the image of a file to which no record was added.
    written("empty.cfg", [](ApplicationFile&) {});
    return images;
}

// The result of build is dereferenced at once, so the payload must be one that build accepts. The
// longest passed here is a directory page of 3 + 245 = 248 bytes.
Bytes frame(std::uint8_t type, const Bytes& payload)
{
    return *Frame::build(type, payload);
}

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A directory of count files in pages of 245 bytes, as a receiver sends it: each page its payload.
std::vector<Bytes> directoryPages(int count, std::uint8_t transaction)
{
    // The count goes out as one byte, so count must stay within 255. Each entry then takes 2 + 8 +
    // 5 + 1 + 1 = 17 bytes, which makes 1 + 255 * 17 = 4336 bytes for the largest directory.
    Bytes bytes{static_cast<std::uint8_t>(count)};
    for (int i = 0; i < count; ++i) {
        const std::string name = "FILE" + std::to_string(i);
        bytes.push_back(static_cast<std::uint8_t>(i >> 8));
        bytes.push_back(static_cast<std::uint8_t>(i));
        // The name field is 8 bytes wide and zero filled. The longest name, FILE254, has 7
        // characters, so nothing is cut off.
        for (std::size_t c = 0; c < 8; ++c)
            bytes.push_back(c < name.size() ? static_cast<std::uint8_t>(name[c]) : 0);
        const std::uint8_t stamp[5] = {124, 1, 2, 3, 4};
        bytes.insert(bytes.end(), stamp, stamp + 5);
        bytes.push_back(0x01);
        bytes.push_back(static_cast<std::uint8_t>(i));
    }
    constexpr std::size_t kPerPage = 245;
    // Rounds up, so a remainder gets its own page: 341 bytes for 20 entries give 2 pages, 4336
    // bytes for 255 entries give 18.
    const std::size_t pages = (bytes.size() + kPerPage - 1) / kPerPage;
    std::vector<Bytes> out;
    for (std::size_t p = 0; p < pages; ++p) {
        // Each page starts with the transaction, its own index from 0 and the index of the last
        // page. Of 18 pages the last therefore carries 17 and 17.
        Bytes payload{transaction, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(pages - 1)};
        // The last page is usually short: with 4336 bytes, page 17 starts at 4165 and holds 171.
        const std::size_t end = std::min(bytes.size(), (p + 1) * kPerPage);
        payload.insert(payload.end(), bytes.begin() + static_cast<long>(p * kPerPage), bytes.begin() + static_cast<long>(end));
        out.push_back(payload);
    }
    return out;
}

// The replies differ in form on purpose of coverage: a product padded with blanks, a lower case
// parity letter, empty and non-date version fields, a missing final semicolon and two PORT groups.
// The first one is also used in the receive session.
const char* const kIdentifications[] = {
    "PRODUCT,Z60;PORT,0,9600,9600,8,1,N,;VERSION,3.30,01/02/20,1.10,03/04/19;COMM,DCOL,NMEA;",
    "PRODUCT,Z50-MONITOR;PORT,1,38400,38400,8,1,O,T;VERSION,2.10,01/02/20,1.10,03/04/19;COMM,DCOL;",
    "PRODUCT,Q-SERIES  ;PORT,2,115200,115200,8,1,n,;VERSION,1.00,,1.00,;COMM,NMEA,DCOL",
    "PRODUCT,Z60;PORT,0,9600,9600,8,1,N,;PORT,1,9600,9600,8,1,E,;VERSION,3.30,a,b,c;COMM,DCOL;",
};

void identificationSeeds()
{
    int i = 0;
    for (const char* reply : kIdentifications)
        seed("identification", "reply" + std::to_string(i++), std::string(reply));
}

// What a serial server says: its answers to the offer, line setting answers, notifications and data
// with a doubled IAC; each behind the byte that sets the cut.
void rfc2217Seeds()
{
    // The target passes as many stream bytes as the first byte says in its first read. All three
    // cuts fall inside a command: 7 and 9 bytes both end just after an IAC, and 2 bytes end
    // between 255, 254 and the option 44.
    const Bytes seeds[] = {
        {7, 255, 253, 44, 255, 251, 0, 255, 253, 0, 255, 251, 3, 255, 253, 3},
        {9, 255, 250, 44, 101, 0, 0, 37, 128, 255, 240, 255, 250, 44, 106, 96, 255, 240, 2, 0, 0x6E, 255, 255, 3},
        {2, 255, 254, 44, 255, 252, 0, 255, 253, 1, 255, 251, 24, 255, 241, 255, 250, 44, 112, 1, 255, 240},
    };
    int i = 0;
    for (const Bytes& s : seeds)
        seed("rfc2217", "server" + std::to_string(i++), s);
}

void directorySeeds()
{
    // One entry and three fit a single page, 20 need two pages, and 255 is the most the count byte
    // can express.
    for (const int count : {1, 3, 20, 255}) {
        Bytes input;
        for (const auto& page : directoryPages(count, 7)) {
            // The target reads this byte as the page's length. Pages have at most 248 bytes, so
            // the cast loses nothing.
            input.push_back(static_cast<std::uint8_t>(page.size()));
            append(input, page);
        }
        seed("directory", "entries" + std::to_string(count), input);
    }
}

// The receive state machine's input: a mode byte (bit 0: file mode), a chunk byte, then the bytes.
void receiveSeeds(const std::vector<std::pair<std::string, Bytes>>& files)
{
    Bytes session;
    session.push_back(0x06);  // ACK
    append(session, frame(packet::kIdentificationReply, text(kIdentifications[0])));
    for (const auto& page : directoryPages(20, 3))
        append(session, frame(packet::kDirectoryPage, page));
    append(session, frame(packet::kFileResult, {0, 1}));
    append(session, frame(packet::kFileResult, {0, 9}));
    // The target's handshake sink accepts a reply whose first payload byte is even, so this frame
    // is turned down and the next one, starting with 0x02, is accepted.
    append(session, frame(packet::kAuthentication, {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    append(session, frame(packet::kAuthentication, {0x02, 1, 2, 3, 4, 5, 6}));
    session.push_back(0x15);  // NAK
    append(session, frame(0x42, {1, 2, 3}));
    // The target computes its chunk as 1 + 3 * byte: 0 gives single bytes and 183 gives 550. The
    // leading 0 selects port mode.
    seed("receive", "session-port-bytes", joined({0, 0}, session));
    seed("receive", "session-port-chunks", joined({0, 183}, session));
    for (const auto& [name, image] : files) {
        // Leaves off the first two bytes of the image, which must therefore be at least two bytes
        // long.
        const Bytes pages(image.begin() + 2, image.end());
        // The same pages go in once in file mode with chunks of 550 bytes and once in port mode
        // with chunks of 1 + 3 * 40 = 121.
        seed("receive", name + "-file", joined({1, 183}, pages));
        seed("receive", name + "-port", joined({0, 40}, pages));
    }
}

void commandLineSeeds()
{
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes inside these lines; a plain literal would end at the first
    // one. Each \0 is followed by a slash, since an octal digit there would become part of the
    // escape.
    const std::string lines[] = {
        "/reportonly\n/cfg=/tmp/site\n/nonotepad"s,
        "/editonly\n/home/ann/site.cfg"s,
        "/argsfile=f1\0/DCIn_BlobAndConfigOut\n/dc=site\n/argsfile=f2\0/blob1=a.blb\n/blob2=\n/1050CSIB"s,
        "/CFGIn_BlobOut\n/cfg=x.cfg\n/blob1=y\n/GeoidSubgrid=grid"s,
        "/BlobsAndCFGsIn_CFGOut\n/cfg=a\n/cfg2=b\n/cfg3=c\n/blob1=d\n/internalonly"s,
        "/getconfig\n/applyonly\n/pages=abc\n--port=/dev/ttyUSB0\n--port=/dev/ttyS1"s,
        "/argsfile=f1\0/argsfile=f1"s,
        "site\n/reportname=out\n/unknown"s,
    };
    int i = 0;
    for (const auto& line : lines)
        seed("cmdline", "args" + std::to_string(i++), line);
}

void keyFileSeeds()
{
    // Mixes what a hand-edited file may contain: a comment, an empty line, hex digits in both
    // cases and one line ending in CR LF among plain LF ones.
    seed("keyfile", "keys",
         std::string("# receiver keys\nhandshake 0123456789\nthreshold 1000\n"
                     "key 11 00112233445566778899AABBCCDDEEFF\r\nkey 58 ffeeddccbbaa99887766554433221100\n\n"));
    // The target demands a threshold in any keys the parser returns, and this text names none.
    seed("keyfile", "no-threshold", std::string("handshake A1B2C3D4E5\n"));
}

// The settings file as QSettings writes it, with the values that take its special forms.
void settingsSeeds()
{
    // A scratch file directly under the output root. The root already exists because seeds written
    // earlier created their folders in it.
    const fs::path path = gOut / "settings-seed.ini";
    {
        // The enclosing block destroys the store before the file is read back, because QSettings
        // may hold changes in memory until then.
        QtSettingsStore store(path.string());
        store.writeString("Dirs", "App Files", "/home/ann/Field Jobs/");
        store.writeString("Ports", "Current", "3");
        store.writeString("Ports", "Extra", "/dev/pts/4;tcp://survey.lan:4001");
        store.writeString("Coordinate Systems", "Database", "@rel.db");
        store.writeString("Authentication", "Key File", " \"quoted\" and \\backslash, comma ");
        store.writeString("Antenna", "Calibration Files", "/usr/share/rtklib/ngs_abs.pcv:IFE=/data/igs14.atx");
        // Puts non-ASCII letters in both key and value, and a tab and a newline in the value, so
        // that the written file contains escapes.
        store.writeString("Dirs", "Ünïcode", "Größe €\ttab\nline");
    }
    std::ifstream in(path, std::ios::binary);
    seed("settings", "qsettings", std::string(std::istreambuf_iterator<char>(in), {}));
    // Leaves only the target folders in the output root.
    fs::remove(path);
    // Written by hand for forms at the edge of the format: percent escapes in names, a lone
    // surrogate (\xd83d), a section header without its closing bracket and a line holding just an
    // equals sign.
    seed("settings", "forms",
         std::string("[General]\nPorts%2FCurrent=1\n[A%20B]\nList=a, b\nBytes=@ByteArray(x\\0y)\nEmpty=@Invalid()\n"
                     "Wide=\\x20ac\\xd83d\nName%U00FC=v ; comment\n[unclosed\n=\n"));
}

// Built without the components, this writes nothing and source goes unused, hence the attribute;
// the dc, grid and csib targets then get no seeds.
void coordinateSeeds([[maybe_unused]] const fs::path& source)
{
#ifndef RIGWELL_FUZZ_NO_COMPONENTS
    const fs::path dc = source / "examples" / "dc";
    // The importer looks for geoid grids in the same folder, so a DC file that names one of the
    // grids beside it can find it.
    cs::DcToIRecord importer(dc.string());
    for (const auto& entry : fs::directory_iterator(dc)) {
        const std::string name = entry.path().filename().string();
        const Bytes bytes = fileBytes(entry.path());
        if (entry.path().extension() == ".sgd") {
            seed("grid", name, bytes);
            // A grid cut to its first 84 bytes makes a small seed. The min keeps the range inside
            // a file that is shorter than that.
            seed("grid", "header-of-" + name, Bytes(bytes.begin(), bytes.begin() + std::min<std::size_t>(84, bytes.size())));
            continue;
        }
        if (entry.path().extension() != ".dc")
            continue;
        // Saved before the import is tried, so a DC file that does not import is still a seed for
        // dc and merely gives none for csib.
        seed("dc", name, bytes);
        cs::RecordPtr record;
        if (cs::failed(importer.import(entry.path().string(), record)) || !record)
            continue;
        // One record gives up to four csib seeds, and a version the codec does not write is
        // skipped. to_string prints six decimals, so the names end in -1.000000 to -10.500000.
        for (const double version : {1.0, 1.1, 1.4, 10.5}) {
            const auto written = cs::CsibCodec::write(*record, version);
            if (written.written)
                seed("csib", name + "-" + std::to_string(version), written.bytes);
        }
    }
#endif
}

// The antenna target reads the text before a NUL as the catalogue and the rest as a calibration file.
void antennaSeeds(const fs::path& source)
{
    using namespace std::string_literals;
    const Bytes shipped = fileBytes(source / "share" / "antenna" / "catalogue.txt");
    const std::string catalogue(shipped.begin(), shipped.end());
    seed("antenna", "catalogue", catalogue);
    seed("antenna", "test-catalogue", testing::kCatalogueText + testing::kBadCatalogueLines);
    seed("antenna", "test-ngs", testing::kNgsText);
    seed("antenna", "test-antex", testing::antexText());
    seed("antenna", "test-antex-2.0", testing::antexText("2.0"));
    // The s suffix makes "\0" a string of one NUL character; as a plain literal it would append
    // nothing and the two texts would run together.
    seed("antenna", "test-catalogue-ngs", testing::kCatalogueText + "\0"s + testing::kNgsText);
    seed("antenna", "test-catalogue-antex", testing::kCatalogueText + "\0"s + testing::antexText());

    // Runs of a few entries of the installed NGS file, from its start (with the header) onwards.
    const Bytes installed = fileBytes(CalibrationFileLibrary::kSystemNgsFile);
    // Without an installed NGS file the seeds above are all the antenna target gets.
    if (installed.empty())
        return;
    std::vector<std::string> lines;
    std::string line;
    // Lines keep their newline, so joining them restores the original bytes. The clear after the
    // move is needed because a moved-from string has no specified content.
    for (const std::uint8_t byte : installed) {
        line += static_cast<char>(byte);
        if (byte == '\n')
            lines.push_back(std::move(line)), line.clear();
    }
    std::vector<std::size_t> antennaLines;
    // Takes a line as the start of an entry when it does not begin with a blank, sign, digit or
    // line end, and the next line holds only numbers and blanks. Comparing i + 1 with the size
    // keeps lines[i + 1] valid and also works for an empty list.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find_first_of(" \t+-0123456789\r\n") != 0 && lines[i + 1].find_first_not_of(" \t+-.0123456789\r\n") == std::string::npos)
            antennaLines.push_back(i);
    constexpr std::size_t kEntries = 6, kRuns = 5;
    // The check for an empty list protects the index below, where size() - 1 would wrap around.
    for (std::size_t run = 0; run < kRuns && !antennaLines.empty(); ++run) {
        const std::size_t first = run == 0 ? 0 : antennaLines[run * (antennaLines.size() - 1) / (kRuns - 1)];
        const auto firstEntry = std::lower_bound(antennaLines.begin(), antennaLines.end(), first);
        // The run ends where the seventh entry begins, or at the end of the file. The comparison
        // must be strict: with exactly six entries left, firstEntry + 6 is the end iterator and
        // must not be dereferenced.
        const std::size_t end = std::distance(firstEntry, antennaLines.end()) > static_cast<std::ptrdiff_t>(kEntries)
                                    ? *(firstEntry + kEntries)
                                    : lines.size();
        std::string text;
        for (std::size_t i = first; i < end; ++i)
            text += lines[i];
        seed("antenna", "ngs_abs-" + std::to_string(run), text);
        if (run == 0)
            seed("antenna", "catalogue-ngs_abs", catalogue + "\0"s + text);
    }
}

// The JSON text of the application files, and of random ones that the reader keeps whole.
void textFormSeeds(std::vector<std::pair<std::string, Bytes>> files)
{
    // Numbers 0 to 7 serve as both generator argument and file name. The list was passed by value,
    // so these extra files do not reach the receive seeds made from main's list.
    for (std::uint32_t n = 0; n < 8; ++n)
        files.emplace_back("random-" + std::to_string(n) + ".cfg", test::RandomApplicationFiles(n).file());
    for (const auto& [name, image] : files) {
        fuzz::QuietDialogs dialogs;
        ApplicationFile file(test::exampleTime);
        Container container(file, dialogs);
        // The text is exported from the file as read back from its image, and an image the reader
        // does not take gives no seed.
        if (container.readImage(image))
            seed("textform", name + ".json", toJson(ApplicationFileText::exportFile(file)));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds OUT_DIR SOURCE_DIR\n");
        return 2;
    }
    gOut = argv[1];
    const fs::path source = argv[2];
    // Deletes everything under OUT_DIR so that seeds from an earlier run do not linger; the folder
    // must hold nothing worth keeping. This has to come before the first seed is written.
    fs::remove_all(gOut);
    // Built once and shared: the same images go unchanged to appfile and report, and are the
    // source for the textform and receive seeds.
    const auto files = applicationFiles();
    for (const auto& [name, image] : files) {
        seed("appfile", name, image);
        seed("report", name, image);
    }
    textFormSeeds(files);
    receiveSeeds(files);
    identificationSeeds();
    rfc2217Seeds();
    directorySeeds();
    commandLineSeeds();
    keyFileSeeds();
    settingsSeeds();
    coordinateSeeds(source);
    antennaSeeds(source);
    return 0;
}

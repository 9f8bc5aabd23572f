// The receiver's application file storage: a directory of files with indexes, names, dates and
// sizes, of which "current" and "defaults" are the receiver's own. Received files (pages 0x64) are
// parsed and stored under their File Storage name, or applied, and answered with ACK or a result
// 0x70; the directory (0x66), get (0x65), activate (0x6D) and delete (0x68) requests by index.
#include "SimAuthentication.h"
#include "SimFeature.h"
#include "SimReceiver.h"
#include "SimStorage.h"

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "base/Dialogs.h"
#include "comm/Frame.h"
#include "receivers/RecordType.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

namespace rigwell::rxsim {

namespace {

// The container reports unusual records through dialogs; the simulator only logs.
class SimDialogs : public Dialogs {
public:
    // Hands back the request's own default answer, so the container carries on as if the user had
    // accepted it. Without a receiver in rx the text is dropped and the answer stays the same.
    MessageAnswer message(const MessageRequest& request) override
    {
        if (rx)
            rx->log("   (file reader: " + request.text + ")");
        return request.defaultAnswer;
    }
    // An empty optional means that no path was chosen, so code that asks for a file here goes
    // without one.
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    // Set at the top of SimStorage::start(), before the first file is made, so that what the
    // container reports while writing that file reaches the log.
    SimReceiver* rx = nullptr;
};

// One entry of the storage. The stream holds complete frames back to back, from the start byte to
// the end byte; directory() reports its length as the file's size, and send() cuts it up again
// with framesOf().
struct StoredFile {
    // Given out from nextIndex_ and kept when a file of the same name is overwritten, so a
    // client's earlier directory listing still points at the right entry.
    std::uint16_t index = 0;
    std::string name;
    std::uint8_t stamp[5] = {};  // year, month, day, hour, minute as the File Storage record has them
    std::vector<std::uint8_t> stream;  // the pages as received
    // Noted when the file is received, so that activate() can decide about the port change without
    // parsing the stream again. Files made by make() leave it false.
    bool holdsSerialPort = false;
};

// Walks the stream by the length byte of each frame and returns copies, which send() may alter
// without touching the stored file.
std::vector<std::vector<std::uint8_t>> framesOf(const std::vector<std::uint8_t>& stream)
{
    std::vector<std::vector<std::uint8_t>> frames;
    // Six bytes are the smallest frame, one with an empty payload, so the length byte at i + 3 is
    // within the stream whenever the body runs.
    for (std::size_t i = 0; i + 6 <= stream.size();) {
        // The length byte counts the payload alone; four bytes stand before it, and the checksum
        // and end byte after it. A length of 10 therefore means a frame of 16 bytes.
        const std::size_t length = stream[i + 3] + 6u;
        // A tail shorter than its length byte claims is left out, and the frames before it are
        // still returned.
        if (i + length > stream.size())
            break;
        frames.emplace_back(stream.begin() + static_cast<long>(i), stream.begin() + static_cast<long>(i + length));
        i += length;
    }
    return frames;
}

// Holds the files and answers the requests about them. Options are collected first, start() turns
// them into files, and from then on handleFrame() either gathers pages into a file or looks a
// stored one up by index. Replies go out through the receiver's timers, not from inside the
// handlers.
class SimStorage : public SimFeature {
public:
    // The program's takeOption() finds the owner of an option through this table, so a name listed
    // here also needs a branch in takeOption() below; without one it is reported as a bad value.
    std::vector<OptionSpec> options() const override
    {
        return {{"stored", "NAME", "a valid application file NAME in storage (repeatable)"},
                {"stored-padded", "NAME,BYTES",
                 "a file NAME whose records take BYTES bytes (padded with unknown records; up to 31999, more than a "
                 "file on disk holds)"},
                {"capacity", "N", "files that fit besides \"current\" and \"defaults\" (default 16)"},
                {"refuse-files", "", "answer every file received with result 2 (file invalid)"},
                {"storage-full", "", "answer every file to be stored with result 3 (storage full)"},
                {"nak-files", "", "answer every file received with NAK"},
                {"ignore-files", "", "never answer a file received"},
                {"switch-port", "",
                 "applying a file with a Serial Port record moves the receiver to other port settings: it answers "
                 "nothing more until the next break"},
                {"invalid-pages", "", "send fetched files as pages out of sequence"},
                {"bad-directory", "", "send the directory with an entry count of 0"},
                {"empty-directory", "ack|result", "answer the directory request with a bare ACK or a result 1, no pages"},
                {"vanish-after-directory", "",
                 "exit once the directory is sent (the device goes away before the action)"},
                {"cut-off-files", "", "send fetched files with a last record that claims more than they hold"},
                {"empty-get", "ack|result", "answer every get request with a bare ACK or a result 1, no pages"}};
    }

    bool takeOption(const std::string& option, const std::string& value) override
    {
        if (option == "stored") {
            const std::string& name = value;
            // A directory entry has eight bytes for the name, which sets the limit.
            if (name.empty() || name.size() > 8)
                return false;
            // Only the name is kept for now; the file is made in start(), after the receiver's own
            // two files have taken their indexes.
            extra_.push_back(name);
        } else if (option == "stored-padded") {
            const auto comma = value.find(',');
            // The comma's position is the length of the name, so positions 1 to 8 are accepted:
            // "Job1,500" has it at 4.
            if (comma == std::string::npos || comma == 0 || comma > 8)
                return false;
            try {
                // std::stoi throws on text without a number and on one too large for an int; both
                // end in the catch below as a bad value.
                const int bytes = std::stoi(value.substr(comma + 1));
                if (bytes < 0 || bytes > 31999)
                    return false;
                padded_.emplace_back(value.substr(0, comma), static_cast<std::size_t>(bytes));
            } catch (...) {
                return false;
            }
        } else if (option == "capacity") {
            try {
                std::size_t used = 0;
                capacity_ = std::stoi(value, &used);
                // The number must use up the whole value, so "16x" is refused and not read as 16.
                if (used != value.size())
                    return false;
            } catch (...) {
                return false;
            }
        } else if (option == "refuse-files") {
            refuse_ = true;
        } else if (option == "storage-full") {
            full_ = true;
        } else if (option == "nak-files") {
            nak_ = true;
        } else if (option == "ignore-files") {
            ignore_ = true;
        } else if (option == "switch-port") {
            switchPort_ = true;
        } else if (option == "invalid-pages") {
            invalidPages_ = true;
        } else if (option == "vanish-after-directory") {
            vanishAfterDirectory_ = true;
        } else if (option == "cut-off-files") {
            cutOff_ = true;
        } else if (option == "bad-directory") {
            badDirectory_ = true;
        } else if (option == "empty-directory") {
            // The result comes from the value here: anything but "ack" or "result" is reported as
            // bad and leaves the setting as it was.
            return emptyAnswer(value, emptyDirectory_);
        } else if (option == "empty-get") {
            return emptyAnswer(value, emptyGet_);
        } else {
            return false;
        }
        return true;
    }

    // The order fixes the indexes: "current" gets 1, "defaults" 2, then the files of --stored from
    // 3 on, then the padded ones.
    void start(SimReceiver& rx) override
    {
        dialogs_.rx = &rx;
        for (const char* name : {"current", "defaults"})
            files_.push_back(make(name));
        for (const auto& name : extra_)
            files_.push_back(make(name));
        for (const auto& [name, bytes] : padded_)
            files_.push_back(makePadded(name, bytes));
        // From here on simEraseStoredFiles() can reach this storage.
        instance() = this;
    }

    // A break is the one way back from the port settings of an applied file; after it, frames and
    // enquiries are answered again.
    void noteBreak(SimReceiver& rx) override
    {
        if (switched_)
            rx.log("   back at the original port settings");
        switched_ = false;
    }

    bool handleControl(SimReceiver& rx, std::uint8_t byte) override
    {
        if (byte != kEnq)
            return false;
        // The byte is claimed although nothing is sent, which is how silence at other port
        // settings is played.
        if (switched_) {
            rx.log("   (at other port settings: not heard)");
            return true;
        }
        answerByte(rx, kAck);
        return true;
    }

    // Returns false for packet types that are not about files. The port check comes first, since a
    // receiver at other settings hears nothing; then pages, which have their own authentication
    // check in received(); then the requests that need an open gate.
    bool handleFrame(SimReceiver& rx, std::uint8_t type, const std::vector<std::uint8_t>& payload) override
    {
        switch (type) {
        case packet::kApplicationFilePage:
        case packet::kDirectoryRequest:
        case packet::kGetFile:
        case packet::kActivateFile:
        case packet::kDeleteFile:
            break;
        default:
            return false;
        }
        if (switched_) {
            rx.log("   (at other port settings: not heard)");
            return true;
        }
        // Pages are gathered even while the gate is closed. The check waits for the complete file,
        // so a file of several pages gets one NAK and not one for each page.
        if (type == packet::kApplicationFilePage) {
            page(rx, payload);
            return true;
        }
        if (!simAuthenticationGate().open()) {
            rx.log("   (not authenticated)");
            answerByte(rx, kNak);
            return true;
        }
        // The directory request names no file, so it is served before the payload is read as an
        // index.
        if (type == packet::kDirectoryRequest) {
            if (!answerEmpty(rx, emptyDirectory_))
                directory(rx);
            return true;
        }
        // The pointer goes into files_ and holds only until that vector changes; the branches
        // below use it at once.
        StoredFile* file = find(payload);
        if (!file) {
            rx.log("   (no such file)");
            result(rx, 2);
            return true;
        }
        if (type == packet::kGetFile) {
            if (!answerEmpty(rx, emptyGet_))
                send(rx, *file);
        } else if (type == packet::kActivateFile) {
            activate(rx, *file);
        } else {
            // Passes the index by value, because the entry that file points to is erased inside.
            remove(rx, file->index);
        }
        return true;
    }

    // Returns the pointer by reference so that start() can set it. It is null until then, which
    // simEraseStoredFiles() checks.
    static SimStorage*& instance()
    {
        static SimStorage* storage = nullptr;
        return storage;
    }

    // Leaves nextIndex_ alone, so files stored after an erase get new indexes and do not take over
    // those of the erased ones.
    void eraseFiles(SimReceiver& rx)
    {
        std::erase_if(files_, [](const StoredFile& f) { return !isProtected(f.name); });
        rx.log("   files erased");
    }

private:
    // How a request for pages is answered: No sends the pages, Ack a bare ACK, Result a result 1.
    enum class Empty { No, Ack, Result };

    static bool emptyAnswer(const std::string& value, Empty& to)
    {
        if (value != "ack" && value != "result")
            return false;
        to = value == "ack" ? Empty::Ack : Empty::Result;
        return true;
    }

    // A request acknowledged without the pages it asks for; true when answered so.
    bool answerEmpty(SimReceiver& rx, Empty how)
    {
        if (how == Empty::No)
            return false;
        rx.log("   (acknowledged without pages)");
        if (how == Empty::Ack)
            answerByte(rx, kAck);
        else
            result(rx, 1);
        return true;
    }

    // The comparison is exact, so "Current" is an ordinary file. The same test guards overwriting,
    // deleting and erasing, and keeps the two files out of the capacity count.
    static bool isProtected(const std::string& name) { return name == "current" || name == "defaults"; }

    // Lets the program's own writer produce the pages, so a made file has the same form as a
    // received one. Takes the next index, so the order of calls matters.
    StoredFile make(const std::string& name)
    {
        ApplicationFile file;
        Container container(file, dialogs_);
        file.setStoredName(name);
        file.setPresence(recordtype::kFileStorage, 0, true);
        StoredFile stored;
        stored.index = nextIndex_++;
        stored.name = name;
        // If the writer refuses, the stream stays empty: the file is still listed, with size 0,
        // and a get request for it sends no page.
        stored.stream = container.writeFile().value_or(std::vector<std::uint8_t>{});
        FileStorageImage image{};
        // Bytes 10 to 14 of the record are the five date bytes that the directory repeats. If the
        // record cannot be read they stay zero.
        if (file.readFileStorage(image))
            std::copy(image.begin() + 10, image.begin() + 15, stored.stamp);
        return stored;
    }

    // A file whose records (all but the File Control record) take recordBytes bytes: its File
    // Storage record, then unknown records of type 200. Paged by hand, as a receiver would send
    // it: the program's writer refuses what a file on disk cannot hold.
    StoredFile makePadded(const std::string& name, std::size_t recordBytes)
    {
        StoredFile stored = make(name);
        // The one page of the small file: 7 bytes of frame and page header, the data, checksum, ETX.
        std::vector<std::uint8_t> payload(stored.stream.begin() + 7, stored.stream.end() - 2);
        const std::size_t fileControl = 4;
        // The File Control record's 4 bytes do not count towards recordBytes. With a payload of 31
        // bytes and 1000 asked for, 1000 - 27 = 973 are left to pad. The comparison keeps the
        // unsigned subtraction from wrapping when the file is already large enough.
        std::size_t left = recordBytes > payload.size() - fileControl ? recordBytes - (payload.size() - fileControl) : 0;
        while (left > 0) {
            // Records of 3 to 250 bytes; the last two are split so that neither is shorter than 3.
            std::size_t n = std::min<std::size_t>(left, 200);
            // With 202 bytes left, a record of 200 would leave 2, too few for another; so this one
            // takes 199 and the last one 3.
            if (left > 200 && left - 200 < 3)
                n = left - 3;
            // Reached only when the padding was 1 or 2 bytes from the start; the file then stays
            // that much shorter than asked.
            if (n < 3)
                break;
            payload.push_back(200);
            // The record's length byte leaves out its own two header bytes: a record of 200 bytes
            // says 198 and is followed by 198 filler bytes.
            payload.push_back(static_cast<std::uint8_t>(n - 2));
            payload.insert(payload.end(), n - 2, 0x55);
            left -= n;
        }
        const std::size_t perPage = Container::kMaxPagePayload;
        // Rounds up, so one byte beyond a full page makes another page.
        const std::size_t pages = (payload.size() + perPage - 1) / perPage;
        stored.stream.clear();
        for (std::size_t p = 0; p < pages; ++p) {
            const std::size_t offset = p * perPage;
            const std::size_t n = std::min(perPage, payload.size() - offset);
            // The stream grows page by page, so the checksum below needs to know where this page
            // begins.
            const std::size_t start = stored.stream.size();
            // Start byte, status, type and length, then the page header: transaction, this page's
            // number and the last page's number, both counted from 0. The length includes the
            // three header bytes, hence n + 3.
            for (std::uint8_t b : {std::uint8_t{0x02}, std::uint8_t{0x00}, std::uint8_t{0x64}, static_cast<std::uint8_t>(n + 3),
                                   std::uint8_t{1}, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(pages - 1)})
                stored.stream.push_back(b);
            stored.stream.insert(stored.stream.end(), payload.begin() + static_cast<long>(offset),
                                 payload.begin() + static_cast<long>(offset + n));
            // Covers the page from the byte after the start byte to the end of the data; the
            // checksum and end byte are not yet in the stream when it is worked out.
            stored.stream.push_back(frame::checksum(stored.stream.data() + start + 1, stored.stream.size() - start - 1));
            stored.stream.push_back(0x03);
        }
        return stored;
    }

    StoredFile* find(const std::vector<std::uint8_t>& payload)
    {
        // A payload of another length is treated like an unknown index, and the request gets
        // result 2.
        if (payload.size() != 2)
            return nullptr;
        // The high byte comes first: 0x01, 0x02 is index 258.
        const std::uint16_t index = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
        for (auto& f : files_)
            if (f.index == index)
                return &f;
        return nullptr;
    }

    // Queues the byte for the receiver's loop. The task keeps its own copy of it, since this call
    // has returned by the time the task runs.
    void answerByte(SimReceiver& rx, std::uint8_t byte)
    {
        rx.after(rx.behaviour().replyDelayMs, [&rx, byte] { rx.sendByte(byte); });
    }

    // The payload is a zero and the code. The codes used here are 1 for done, 2 for refused,
    // invalid or not found, and 3 for storage full.
    void result(SimReceiver& rx, std::uint8_t code)
    {
        rx.after(rx.behaviour().replyDelayMs, [&rx, code] { rx.sendFrame(packet::kFileResult, std::vector<std::uint8_t>{0, code}); });
    }

    void page(SimReceiver& rx, const std::vector<std::uint8_t>& payload)
    {
        // Page 0 begins a new file, so the frames of an earlier one, complete or broken off, are
        // dropped. The size check keeps the page header readable.
        if (payload.size() >= 3 && payload[1] == 0)
            incoming_.clear();
        // The payload arrives without its frame. The frame is built again because the stored
        // stream, its size in the directory and framesOf() rely on whole frames.
        const auto frame = Frame::build(packet::kApplicationFilePage, payload);
        incoming_.insert(incoming_.end(), frame->begin(), frame->end());
        // The same page goes two ways: the reader parses it into incomingFile_, while incoming_
        // keeps the raw frames to store.
        const PageResult taken = reader_.takePage(payload.data(), payload.size());
        if (taken == PageResult::MorePagesExpected)
            return;
        if (taken == PageResult::Failed) {
            rx.log("   (the pages are not a valid application file)");
            result(rx, 2);
            return;
        }
        received(rx);
    }

    // Called once the last page is in. The order decides what wins when options are combined:
    // silence, then NAK, then authentication, then refusal; after these the file is stored,
    // applied or both.
    void received(SimReceiver& rx)
    {
        if (ignore_) {
            rx.log("   (file not answered)");
            return;
        }
        if (nak_) {
            answerByte(rx, kNak);
            return;
        }
        if (!simAuthenticationGate().open()) {
            rx.log("   (not authenticated)");
            answerByte(rx, kNak);
            return;
        }
        if (refuse_) {
            result(rx, 2);
            return;
        }
        const bool toStore = incomingFile_.isPresent(recordtype::kFileStorage);
        FileControlImage control{};
        // Byte 2 is the first after the record's type and length; non-zero asks for the file to be
        // applied. Storing and applying are independent, so one file may ask for both.
        const bool toApply = incomingFile_.readFileControl(control) && control[2] != 0;
        const bool serialPort = incomingFile_.isPresent(recordtype::kSerialPort, -1);
        if (toStore) {
            const std::string name = incomingFile_.storedName();
            auto same = std::find_if(files_.begin(), files_.end(), [&](const StoredFile& f) { return f.name == name; });
            if (isProtected(name)) {
                rx.log("   (\"" + name + "\" cannot be overwritten)");
                result(rx, 2);
                return;
            }
            const auto stored = std::count_if(files_.begin(), files_.end(), [](const StoredFile& f) { return !isProtected(f.name); });
            // Overwriting needs no free place. With a capacity of 16 and 16 files stored, a new
            // name gets result 3 while a known one is replaced; --storage-full turns both away.
            if (full_ || (same == files_.end() && stored >= capacity_)) {
                result(rx, 3);
                return;
            }
            StoredFile file;
            file.index = same == files_.end() ? nextIndex_++ : same->index;
            file.name = name;
            file.stream = incoming_;
            file.holdsSerialPort = serialPort;
            FileStorageImage image{};
            if (incomingFile_.readFileStorage(image))
                std::copy(image.begin() + 10, image.begin() + 15, file.stamp);
            if (same == files_.end())
                files_.push_back(std::move(file));
            else
                *same = std::move(file);
            rx.log("   stored as \"" + name + "\"");
        }
        // Applying comes after storing, so a file that moves the receiver to other port settings
        // is already in the directory, although its sender gets no answer.
        if (toApply && applied(rx, serialPort))
            return;
        answerByte(rx, kAck);
    }

    // True when the receiver has moved to other port settings (and does not answer).
    bool applied(SimReceiver& rx, bool serialPort)
    {
        rx.log("   applied");
        // Needs the option as well as a Serial Port record; without either one the file counts as
        // applied and the caller sends the ACK.
        if (switchPort_ && serialPort) {
            switched_ = true;
            rx.log("   moved to the file's port settings");
            return true;
        }
        return false;
    }

    void directory(SimReceiver& rx)
    {
        // One count byte stands before the entries. With --bad-directory it is 0 although the
        // entries still follow.
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(badDirectory_ ? 0 : std::min<std::size_t>(files_.size(), 255))};
        for (const auto& f : files_) {
            bytes.push_back(static_cast<std::uint8_t>(f.index >> 8));
            bytes.push_back(static_cast<std::uint8_t>(f.index));
            // Shorter names are filled up with zeros: "Job1" gives four letters and four zero
            // bytes. With index, date and size an entry comes to 2 + 8 + 5 + 2 = 17 bytes.
            for (std::size_t i = 0; i < 8; ++i)
                bytes.push_back(i < f.name.size() ? static_cast<std::uint8_t>(f.name[i]) : 0);
            bytes.insert(bytes.end(), f.stamp, f.stamp + 5);
            const std::size_t size = f.stream.size();
            bytes.push_back(static_cast<std::uint8_t>(size >> 8));
            bytes.push_back(static_cast<std::uint8_t>(size));
        }
        constexpr std::size_t kPerPage = 245;
        // Entries may run across a page boundary. Fifteen files make 1 + 15 * 17 = 256 bytes,
        // hence two pages of 245 and 11.
        const std::size_t pages = (bytes.size() + kPerPage - 1) / kPerPage;
        const std::uint8_t transaction = transaction_++;
        // Transaction numbers run from 0 to 254 and then start again; the pages of one directory
        // share one number.
        if (transaction_ == 255)
            transaction_ = 0;
        for (std::size_t p = 0; p < pages; ++p) {
            std::vector<std::uint8_t> payload{transaction, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(pages - 1)};
            const std::size_t end = std::min(bytes.size(), (p + 1) * kPerPage);
            payload.insert(payload.end(), bytes.begin() + static_cast<long>(p * kPerPage), bytes.begin() + static_cast<long>(end));
            rx.after(rx.behaviour().replyDelayMs, [&rx, payload] { rx.sendFrame(packet::kDirectoryPage, payload); });
        }
        // The extra 50 ms let the pages, queued with the plain reply delay, go out before the line
        // disappears.
        if (vanishAfterDirectory_)
            rx.after(rx.behaviour().replyDelayMs + 50, [&rx] { rx.vanish(); });
    }

    void send(SimReceiver& rx, const StoredFile& file)
    {
        auto frames = framesOf(file.stream);
        if (invalidPages_ && !frames.empty()) {
            // Page 1 of 2 where page 0 belongs.
            auto& first = frames.front();
            first[5] = 1;
            first[6] = 1;
            first[first.size() - 2] = Frame::checksum(first.data() + 1, first.size() - 3);
            // Nothing follows the wrong page, so the reader at the other end has to judge by this
            // one alone.
            frames.resize(1);
        }
        if (cutOff_ && !frames.empty()) {
            // A record header claiming 56 bytes behind the last record, and none of its bytes.
            auto& last = frames.back();
            // Goes in before the checksum and end byte, so it reads as one more record; the length
            // byte grows by the same 2.
            last.insert(last.end() - 2, {6, 56});
            last[3] = static_cast<std::uint8_t>(last[3] + 2);
            last[last.size() - 2] = Frame::checksum(last.data() + 1, last.size() - 3);
        }
        for (const auto& f : frames) {
            // Takes off the four bytes before the payload and the two behind it, since sendFrame()
            // wants the bare payload.
            const std::vector<std::uint8_t> payload(f.begin() + 4, f.end() - 2);
            rx.after(rx.behaviour().replyDelayMs, [&rx, payload] { rx.sendFrame(packet::kApplicationFilePage, payload); });
        }
    }

    void activate(SimReceiver& rx, const StoredFile& file)
    {
        rx.log("   \"" + file.name + "\" is now the active file");
        if (applied(rx, file.holdsSerialPort))
            return;
        answerByte(rx, kAck);
    }

    // The index must belong to a stored file, as the result of the search is used without a test;
    // handleFrame() has just found it.
    void remove(SimReceiver& rx, std::uint16_t index)
    {
        auto it = std::find_if(files_.begin(), files_.end(), [&](const StoredFile& f) { return f.index == index; });
        if (isProtected(it->name)) {
            rx.log("   (\"" + it->name + "\" cannot be deleted)");
            result(rx, 2);
            return;
        }
        rx.log("   \"" + it->name + "\" deleted");
        files_.erase(it);
        result(rx, 1);
    }

    SimDialogs dialogs_;
    ApplicationFile incomingFile_;
    // Refers to the two members above, so it must stay declared after them.
    Container reader_{incomingFile_, dialogs_};
    // Raw frames of the file being received, from its page 0 on; copied into the StoredFile when
    // the file is kept.
    std::vector<std::uint8_t> incoming_;
    std::vector<StoredFile> files_;
    std::vector<std::string> extra_;
    std::vector<std::pair<std::string, std::size_t>> padded_;
    std::uint16_t nextIndex_ = 1;
    std::uint8_t transaction_ = 0;
    int capacity_ = 16;
    bool refuse_ = false;
    bool full_ = false;
    bool nak_ = false;
    bool ignore_ = false;
    bool switchPort_ = false;
    bool invalidPages_ = false;
    bool badDirectory_ = false;
    bool cutOff_ = false;
    bool vanishAfterDirectory_ = false;
    Empty emptyDirectory_ = Empty::No;
    Empty emptyGet_ = Empty::No;
    bool switched_ = false;
};

// Made during static initialisation, before main reads an option; its files come later, in
// start().
const SimFeatureRegistration registration(std::make_unique<SimStorage>());

}  // namespace

// Called by the reset request when flag 1 is set. Does nothing while no storage has been started.
void simEraseStoredFiles(SimReceiver& rx)
{
    if (SimStorage* storage = SimStorage::instance())
        storage->eraseFiles(rx);
}

}  // namespace rigwell::rxsim

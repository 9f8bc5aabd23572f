#pragma once

#include "AppFileBytes.h"

#include "appfile/RecordCatalog.h"
#include "receivers/DeviceTypes.h"
#include "receivers/RecordType.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace rigwell::test {

// Random application files that the reader keeps whole: every record type of the catalog in the
// writer's order, for every known device type (and unlisted codes), with or without a File Storage
// record (without one nothing is filtered by the device type's rules), with values the catalog
// names, undefined codes and raw bytes, unknown records (types 58 and 59 among them) and both
// coordinate system blocks. The bytes are built here by hand from the catalog's layout; a file is
// the same for a seed on every platform (only mt19937's output is used, never a distribution).
class RandomApplicationFiles {
public:
    explicit RandomApplicationFiles(std::uint32_t seed) : random_(seed), seed_(seed) {}

    // The file as stored on disk (L, then the pages, transaction number 0).
    Bytes file() { return fileOf(payload()); }

    // File Control record, then the records.
    Bytes payload()
    {
        const auto types = knownDeviceTypes();
        // The known device types in turn, then now and then a code no table lists.
        const int deviceType = seed_ % 7 == 6 ? static_cast<int>(50 + below(200)) : types[seed_ % types.size()].code;
        deviceType_ = deviceType;
        Bytes out{static_cast<std::uint8_t>(chance(8) ? below(256) : 3 - below(2)), static_cast<std::uint8_t>(deviceType),
                  static_cast<std::uint8_t>(chance(6) ? below(256) : below(2)),
                  static_cast<std::uint8_t>(chance(6) ? below(256) : below(2))};
        for (const RecordInfo& info : RecordCatalog::records()) {
            if (info.type == recordtype::kFileControl)
                continue;
            // A file with a File Storage record half of the time; every other type most of the time.
            if (info.type == recordtype::kFileStorage ? chance(2) : chance(4))
                continue;
            append(out, records(info));
        }
        for (int n = static_cast<int>(below(4)); n > 0; --n)
            append(out, unknownRecord());
        return out;
    }

    std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(random_() % n); }
    bool chance(std::uint32_t oneIn) { return below(oneIn) == 0; }

private:
    static void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

    Bytes records(const RecordInfo& info)
    {
        namespace rt = recordtype;
        switch (info.type) {
        case rt::kSerialPort: return serialPorts();
        case rt::kReferenceNode: return referenceNodes();
        case rt::kCoordinateSystem:
        case rt::kOriginalCoordinateSystem: return coordinateSystem(info.type);
        case rt::kOutputMessage: return several(info, 1 + below(chance(8) ? 40 : 6));
        case rt::kDeviceControl: return several(info, 1 + below(5));
        case rt::kCustomAntennaModel: return several(info, 1 + below(3));
        default: return record(info);
        }
    }

    Bytes several(const RecordInfo& info, std::uint32_t count)
    {
        Bytes out;
        for (std::uint32_t i = 0; i < count; ++i)
            append(out, record(info));
        return out;
    }

    // One record image in file order: the reader's defaults, then each field left as it is, set to a
    // value its table names, or filled with random bytes.
    Bytes record(const RecordInfo& info, std::size_t size = 0)
    {
        std::vector<std::uint8_t> host = RecordCatalog::defaults(info.type, deviceType_);
        if (host.size() < 2)
            host.assign(2, 0);
        host[0] = info.type;
        RecordCatalog::convertByteOrder(info.type, host);  // to file order
        Bytes image = host;
        if (info.type == recordtype::kDeviceControl)
            image[2] = static_cast<std::uint8_t>(chance(5) ? below(256) : below(11));
        if (info.type == recordtype::kCustomAntennaModel)
            image.resize(chance(4) ? 2 + below(196) : kModelSizes[below(3)], 0);
        for (const FieldInfo* f : RecordCatalog::fields(info.type)) {
            if (info.type == recordtype::kDeviceControl && f->offset == 2)
                continue;
            if (f->offset + static_cast<std::size_t>(f->width) * f->count > image.size())
                continue;
            fill(*f, image);
        }
        // Now and then bytes that no field covers, or a byte behind a text's end.
        if (chance(10))
            image[2 + below(static_cast<std::uint32_t>(image.size() - 2))] = static_cast<std::uint8_t>(below(256));
        const std::size_t written = size != 0                                     ? size
                                    : info.type == recordtype::kCustomAntennaModel ? image.size()
                                                                                   : info.fileSize;
        image.resize(std::max<std::size_t>(written, 2), 0);
        if (info.type == recordtype::kCustomAntennaModel && image.size() > 197)
            image.resize(197);
        image[1] = static_cast<std::uint8_t>(image.size() - 2);
        return image;
    }

    void fill(const FieldInfo& f, Bytes& image)
    {
        const std::size_t width = f.width;
        for (int e = 0; e < f.count; ++e) {
            const std::size_t at = f.offset + width * static_cast<std::size_t>(e);
            const std::uint32_t how = below(10);
            if (how < 3)
                continue;  // the default
            if (f.kind == FieldKind::Text) {
                if (how < 8) {
                    const std::size_t length = below(static_cast<std::uint32_t>(width) + 1);
                    for (std::size_t i = 0; i < width; ++i)
                        image[at + i] = i < length ? static_cast<std::uint8_t>(' ' + below(95)) : 0;
                } else {
                    random(image, at, width);
                }
                return;
            }
            if (f.kind == FieldKind::F32 || f.kind == FieldKind::F64) {
                if (how < 8)
                    bigEndian(image, at, width, floatBits(width));
                else
                    random(image, at, width);
                continue;
            }
            if (f.kind == FieldKind::Bytes || how >= 8 || f.texts < 0) {
                random(image, at, width);
                continue;
            }
            const ValueTexts& t = RecordCatalog::texts(static_cast<TextTable>(f.texts));
            if (t.codes.empty())
                continue;
            bigEndian(image, at, width, static_cast<std::uint64_t>(t.codes[below(static_cast<std::uint32_t>(t.codes.size()))].code));
        }
    }

    // The bits of a finite number of moderate size.
    std::uint64_t floatBits(std::size_t width)
    {
        const double value = (static_cast<double>(random_()) - 2147483648.0) / static_cast<double>(1 + below(100000));
        if (width == 4) {
            const float single = static_cast<float>(value);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &single, sizeof bits);
            return bits;
        }
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    static void bigEndian(Bytes& image, std::size_t at, std::size_t width, std::uint64_t value)
    {
        for (std::size_t i = 0; i < width; ++i)
            image[at + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
    }

    void random(Bytes& image, std::size_t at, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            image[at + i] = static_cast<std::uint8_t>(below(256));
    }

    // Up to four ports, each once; now and then a port with its transmit side set apart.
    Bytes serialPorts()
    {
        const RecordInfo& info = *RecordCatalog::record(recordtype::kSerialPort);
        Bytes out;
        std::uint32_t ports[] = {0, 1, 2, 3};
        for (int i = 3; i > 0; --i)
            std::swap(ports[i], ports[below(static_cast<std::uint32_t>(i + 1))]);
        for (std::uint32_t n = 1 + below(4), k = 0; k < n; ++k) {
            Bytes primary = record(info);
            primary[2] = static_cast<std::uint8_t>(ports[k]);
            primary[6] = static_cast<std::uint8_t>(below(2));
            append(out, primary);
            if (chance(3)) {
                Bytes secondary = record(info);
                secondary[2] = primary[2];
                secondary[6] = 2;
                append(out, secondary);
            }
        }
        return out;
    }

    Bytes referenceNodes()
    {
        const RecordInfo& info = *RecordCatalog::record(recordtype::kReferenceNode);
        Bytes out;
        std::uint32_t first = below(30);
        for (std::uint32_t n = 1 + below(3), k = 0; k < n; ++k) {
            const bool position = chance(2);
            Bytes node = record(info, position ? 39 : 4);
            node[2] = static_cast<std::uint8_t>(position ? 0 : 1 + below(255));
            node[3] = static_cast<std::uint8_t>(first + k);
            append(out, node);
        }
        return out;
    }

    // A block of random bytes, longer than one record now and then.
    Bytes coordinateSystem(RecordType type)
    {
        Bytes block(1 + below(chance(3) ? 700 : 120));
        random(block, 0, block.size());
        Bytes out;
        for (std::size_t at = 0; at < block.size(); at += 246) {
            const std::size_t n = std::min<std::size_t>(246, block.size() - at);
            out.push_back(type);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(at),
                       block.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        return out;
    }

    Bytes unknownRecord()
    {
        std::uint32_t type = 0;
        do
            type = chance(4) ? 58 + below(2) : below(256);
        while (RecordCatalog::isKnownInFile(static_cast<RecordType>(type)));
        Bytes data(below(chance(5) ? 256 : 20));
        random(data, 0, data.size());
        return rec(static_cast<std::uint8_t>(type), data);
    }

    static constexpr std::uint32_t kModelSizes[] = {109, 153, 197};  // the three model sizes

    std::mt19937 random_;
    std::uint32_t seed_;
    int deviceType_ = 0;
};

}  // namespace rigwell::test

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace rigwell {

// The program's few persistent values, by section and value name (base/SettingsEntries.h lists them,
// typed). The desktop keeps them in an INI file through QSettings; tests use the
// in-memory store below.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> readString(const std::string& section, const std::string& name) const = 0;
    virtual void writeString(const std::string& section, const std::string& name, const std::string& value) = 0;

    std::string string(const std::string& section, const std::string& name, const std::string& fallback = {}) const
    {
        return readString(section, name).value_or(fallback);
    }

    std::int32_t integer(const std::string& section, const std::string& name, std::int32_t fallback) const
    {
        auto text = readString(section, name);
        if (!text || text->empty())
            return fallback;
        std::size_t used = 0;
        try {
            long value = std::stol(*text, &used, 10);
            // A value beyond 32 bits is no stored integer; cutting it would wrap it round.
            const bool fits = value >= INT32_MIN && value <= INT32_MAX;
            return used == text->size() && fits ? static_cast<std::int32_t>(value) : fallback;
        } catch (...) {
            return fallback;
        }
    }

    void writeInteger(const std::string& section, const std::string& name, std::int32_t value)
    {
        writeString(section, name, std::to_string(value));
    }
};

class InMemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> readString(const std::string& section, const std::string& name) const override
    {
        auto it = values_.find({section, name});
        if (it == values_.end())
            return std::nullopt;
        return it->second;
    }

    void writeString(const std::string& section, const std::string& name, const std::string& value) override
    {
        values_[{section, name}] = value;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace rigwell

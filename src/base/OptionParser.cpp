#include "base/OptionParser.h"

#include <algorithm>

namespace rigwell {

namespace {

const GivenOption* lastOf(const std::vector<GivenOption>& options, std::string_view name)
{
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

bool looksNumeric(std::string_view arg)
{
    return arg.size() > 1 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

// The column at which descriptions start: behind the longest term, but no further right than a third
// of the line, so that long terms take a line of their own.
constexpr std::size_t kLongestTermColumn = 26;

}  // namespace

bool ParsedArguments::has(std::string_view name) const
{
    return lastOf(options, name) != nullptr;
}

std::optional<std::string> ParsedArguments::value(std::string_view name) const
{
    const GivenOption* o = lastOf(options, name);
    if (o == nullptr || o->values.empty())
        return std::nullopt;
    return o->values.front();
}

std::vector<std::string> ParsedArguments::values(std::string_view name) const
{
    std::vector<std::string> all;
    for (const GivenOption& o : options)
        if (o.name == name && !o.values.empty())
            all.push_back(o.values.front());
    return all;
}

std::vector<std::string> ParsedArguments::valuesOfLast(std::string_view name) const
{
    const GivenOption* o = lastOf(options, name);
    return o == nullptr ? std::vector<std::string>{} : o->values;
}

ParseOutcome parseOptions(std::span<const OptionSpec> table, std::span<const std::string> args)
{
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-' || looksNumeric(arg)) {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        if (arg.size() < 3 || arg[1] != '-')
            return {std::nullopt, "unknown option " + arg};
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const auto row = std::find_if(table.begin(), table.end(), [&](const OptionSpec& s) { return s.name == name; });
        if (row == table.end())
            return {std::nullopt, "unknown option --" + name};
        GivenOption given{name, {}};
        if (row->optionalValue) {
            if (equals != std::string::npos)
                given.values.push_back(arg.substr(equals + 1));
        } else if (row->valueName.empty()) {
            if (equals != std::string::npos)
                return {std::nullopt, "option --" + name + " takes no value"};
        } else {
            if (equals != std::string::npos)
                given.values.push_back(arg.substr(equals + 1));
            const auto wanted = static_cast<std::size_t>(std::max(row->values, 1));
            while (given.values.size() < wanted) {
                if (i + 1 >= args.size())
                    return {std::nullopt, "option --" + name + " needs " + row->valueName};
                given.values.push_back(args[++i]);
            }
        }
        parsed.options.push_back(std::move(given));
    }
    return {std::move(parsed), {}};
}

std::string wrapText(std::string_view text, std::size_t indent, std::size_t width)
{
    std::string out;
    std::size_t column = indent;
    bool first = true;
    for (std::size_t start = 0; start < text.size();) {
        if (text[start] == ' ') {
            ++start;
            continue;
        }
        std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        if (!first && column + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
        start = end;
    }
    return out;
}

std::string twoColumns(const std::vector<std::pair<std::string, std::string>>& rows, std::size_t width)
{
    // Behind the longest term that fits; longer ones take a line of their own.
    std::size_t column = 0;
    for (const auto& [term, text] : rows)
        if (term.size() + 4 <= kLongestTermColumn)
            column = std::max(column, term.size() + 4);
    if (column == 0)
        column = kLongestTermColumn;
    std::string out;
    for (const auto& [term, text] : rows) {
        std::string line = "  " + term;
        if (line.size() + 2 > column) {
            out += line + '\n';
            line.assign(column, ' ');
        } else {
            line.resize(column, ' ');
        }
        out += line + wrapText(text, column, width) + '\n';
    }
    return out;
}

std::string optionHelp(std::span<const OptionSpec> table, std::size_t width)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const OptionSpec& o : table)
        rows.emplace_back("--" + o.name + (o.valueName.empty() ? "" : (o.optionalValue ? "[=" : " ") + o.valueName) +
                              (o.optionalValue && !o.valueName.empty() ? "]" : ""),
                          o.help);
    return twoColumns(rows, width);
}

}  // namespace rigwell

#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

namespace rigwell {

namespace detail {
template <typename T>
decltype(auto) printfArgument(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return value.c_str();
    else
        return value;
}
}  // namespace detail

// printf formatting into a string, for the program's fixed message and label formats ("(%d of %d)",
// "%.3lf"). The format is always one of ours; outside text only ever goes in as a %s argument.
template <typename... Args>
std::string formatText(const char* format, const Args&... args)
{
    int size = std::snprintf(nullptr, 0, format, detail::printfArgument(args)...);
    if (size <= 0)
        return {};
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, detail::printfArgument(args)...);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

}  // namespace rigwell

/*
 * Stores a set of codes as one bit each in 64-bit words, with code -1 at bit 0. Its functions are
 * constexpr, so sets can be built, joined with | and reduced with without() at compile time. Codes
 * outside -1 to 255 are ignored when added or removed, and contains() gives false for them.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace rigwell {

// A constant set of small codes, -1 ("any") to 255, for writing the capability rules as data.
class CodeSet {
public:
    constexpr CodeSet() = default;
    constexpr CodeSet(std::initializer_list<int> codes)
    {
        for (int code : codes)
            add(code);
    }

    // The codes first to last, both included.
    static constexpr CodeSet range(int first, int last)
    {
        // A first above last gives an empty set.
        CodeSet set;
        for (int code = first; code <= last; ++code)
            set.add(code);
        return set;
    }

    constexpr bool contains(int code) const
    {
        if (code < kLowest || code > kHighest)
            return false;
        // The offset gives -1 a bit of its own: code 63 becomes bit 64, which is bit 0 of the
        // second word.
        int bit = code - kLowest;
        return (words_[static_cast<std::size_t>(bit / 64)] >> (bit % 64)) & 1U;
    }

    constexpr bool empty() const
    {
        for (std::uint64_t word : words_) {
            if (word != 0)
                return false;
        }
        return true;
    }

    // This set less the codes given.
    constexpr CodeSet without(std::initializer_list<int> codes) const
    {
        CodeSet set = *this;
        for (int code : codes) {
            if (code < kLowest || code > kHighest)
                continue;
            int bit = code - kLowest;
            set.words_[static_cast<std::size_t>(bit / 64)] &= ~(std::uint64_t{1} << (bit % 64));
        }
        return set;
    }

    friend constexpr CodeSet operator|(CodeSet a, const CodeSet& b)
    {
        for (std::size_t i = 0; i < a.words_.size(); ++i)
            a.words_[i] |= b.words_[i];
        return a;
    }

private:
    static constexpr int kLowest = -1;
    static constexpr int kHighest = 255;

    constexpr void add(int code)
    {
        if (code < kLowest || code > kHighest)
            return;
        int bit = code - kLowest;
        // The 1 must be 64 bits wide, as the shift goes up to 63.
        words_[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1} << (bit % 64);
    }

    // The 257 codes need one bit more than four words hold, so code 255 alone lies in the fifth.
    std::array<std::uint64_t, 5> words_{};
};

}  // namespace rigwell

/*
 * Forwards each MD5 request to a function looked up in the digest library on the first call, and
 * keeps both the library object and the address for later calls.
 */
#include "platform/LoadedDigest.h"

#include "platform/digest/DigestEntry.h"

#include <ostream>

namespace rigwell {

const char* const LoadedDigest::kFileName = RIGWELL_DIGEST_LIBRARY;

LoadedDigest::LoadedDigest(std::ostream& diagnostics, std::string fileName)
    : diagnostics_(diagnostics), fileName_(std::move(fileName))
{
}

std::optional<ResponseDigest::Md5> LoadedDigest::md5(std::span<const std::uint8_t> bytes)
{
    // The optional is filled even when loading fails, so a failed load is not tried again.
    if (!library_) {
        library_.emplace(fileName_, RIGWELL_LIBRARY_FROM_BIN);
        entry_ = library_->entryAs<Entry>(RIGWELL_DIGEST_MD5_ENTRY);
        if (entry_ == nullptr)
            diagnostics_ << "Rigwell: the MD5 digest cannot be loaded: " << library_->error() << '\n';
    }
    if (entry_ == nullptr)
        return std::nullopt;
    Md5 out{};
    if (entry_(bytes.data(), bytes.size(), out.data()) != 1)
        return std::nullopt;
    return out;
}

}  // namespace rigwell

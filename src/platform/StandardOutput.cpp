/*
 * Text sent to std::cout collects in the buffer, and drain() writes it to descriptor 1 when the
 * buffer fills, on a flush, in finish() and on destruction. Once error_ is set, drain() only
 * empties the buffer.
 */
#include "platform/StandardOutput.h"

#include <cerrno>
#include <iostream>
#include <unistd.h>

namespace rigwell {

StandardOutput::StandardOutput() : previous_(std::cout.rdbuf())
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    std::cout.rdbuf(this);
}

StandardOutput::~StandardOutput()
{
    drain();
    std::cout.rdbuf(previous_);
}

int StandardOutput::finish()
{
    std::cout.flush();
    drain();
    return error_;
}

bool StandardOutput::drain()
{
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes counts as EIO, since retrying it could loop forever.
        if (written <= 0)
            error_ = written < 0 ? errno : EIO;
        else
            next += written;
    }
    // After a failure the rest cannot follow what was lost: it is dropped.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

StandardOutput::int_type StandardOutput::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    // The buffer was just emptied, so there is room for c.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int StandardOutput::sync()
{
    return drain() ? 0 : -1;
}

}  // namespace rigwell

#pragma once

#include <array>
#include <streambuf>

namespace rigwell {

// Standard output for a program whose output is its result: std::cout writes through this buffer to
// file descriptor 1 while it lives, and the first failed write (a full disk, a closed pipe) is kept
// with its error number, so that the program can end with "write error: ..." and a failure status
// instead of passing lost output for success.
class StandardOutput : public std::streambuf {
public:
    StandardOutput();
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Writes what is buffered; the error number of the first failed write, 0 when all went out.
    int finish();

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool drain();

    std::array<char, 65536> buffer_{};
    std::streambuf* previous_;
    int error_ = 0;
};

}  // namespace rigwell

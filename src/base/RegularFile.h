#pragma once

#include <string>

namespace rigwell {

// What a path names when it is not a regular file, for messages and for refusing it before it is
// opened: "a folder", "a named pipe", "a socket", "a device". Empty for a regular file and for a
// path that names nothing (the caller's own "cannot open" covers that). Opening a named pipe or a
// device to read it would wait for a writer or read without end; every file input asks first.
std::string nonRegularFileKind(const std::string& path);
// What a message adds for such a kind: " (it is a named pipe, not a regular file)"; empty for none.
std::string nonRegularFileNote(const std::string& kind);

}  // namespace rigwell

#pragma once

namespace rigwell {

// While one lives the process holds secrets (the keys of a key file): it is made non-dumpable
// (PR_SET_DUMPABLE 0), so that no core file is written when it crashes or is sent SIGQUIT, and other
// processes of the same user cannot attach to it or read its memory. When the last one ends the
// process is dumpable again as it was before; the secrets have been cleared by then.
class NonDumpableProcess {
public:
    NonDumpableProcess();
    ~NonDumpableProcess();
    NonDumpableProcess(const NonDumpableProcess&) = delete;
    NonDumpableProcess& operator=(const NonDumpableProcess&) = delete;

    // Whether the process is dumpable now (PR_GET_DUMPABLE).
    static bool processDumpable();
};

}  // namespace rigwell

#include "platform/NonDumpableProcess.h"

#include <sys/prctl.h>

namespace rigwell {

namespace {

// Guards alive, and the state before the first (all on the user interface thread).
int guards = 0;
int dumpableBefore = 1;

}  // namespace

NonDumpableProcess::NonDumpableProcess()
{
    if (guards++ == 0) {
        const int before = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        dumpableBefore = before < 0 ? 1 : before;
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    }
}

NonDumpableProcess::~NonDumpableProcess()
{
    if (--guards == 0 && dumpableBefore != 0)
        ::prctl(PR_SET_DUMPABLE, dumpableBefore, 0, 0, 0);
}

bool NonDumpableProcess::processDumpable()
{
    return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) > 0;
}

}  // namespace rigwell

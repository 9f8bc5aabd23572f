#pragma once

#include <proj.h>

#include <memory>

namespace rigwell::cs {

struct ProjObjectDeleter {
    void operator()(PJ* object) const { proj_destroy(object); }
};

// One PROJ object, destroyed with its owner.
using ProjObject = std::unique_ptr<PJ, ProjObjectDeleter>;

// A PROJ context that stays silent: failures are turned into result codes, not log lines.
class ProjContext {
public:
    ProjContext() : context_(proj_context_create())
    {
        if (context_)
            proj_log_level(context_, PJ_LOG_NONE);
    }
    ~ProjContext()
    {
        if (context_)
            proj_context_destroy(context_);
    }
    ProjContext(const ProjContext&) = delete;
    ProjContext& operator=(const ProjContext&) = delete;

    PJ_CONTEXT* get() const { return context_; }

private:
    PJ_CONTEXT* context_;
};

}  // namespace rigwell::cs

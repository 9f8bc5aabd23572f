#pragma once

#include "controls/ModalDialogs.h"
#include "controls/PageDialog.h"

#include <functional>

namespace rigwell::test {

// Runs a page dialog with a script of user actions; without one the dialog is cancelled.
class ScriptedModalDialogs : public ModalDialogs {
public:
    std::function<void(PageDialog&)> script;
    int runs = 0;
    void run(PageDialog& dialog) override
    {
        ++runs;
        if (script)
            script(dialog);
    }
};

}  // namespace rigwell::test

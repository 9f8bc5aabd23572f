#pragma once

#include "controls/ModalDialogs.h"

#include <functional>

class QWidget;

namespace rigwell {

// Shows a page's modal dialog (Tracking Settings and the like) from its panel, until its OK or Cancel
// ends it. The close box and Escape cancel it.
class QtModalDialogs : public ModalDialogs {
public:
    explicit QtModalDialogs(std::function<QWidget*()> parent = {}) : parent_(std::move(parent)) {}

    void run(PageDialog& dialog) override;

    // Called with the dialog's window once it is built, before it shows (tests and screenshots act on it).
    std::function<void(QWidget& window, PageDialog& dialog)> onShown;

private:
    std::function<QWidget*()> parent_;
};

}  // namespace rigwell

#pragma once

#include "controls/Control.h"
#include "controls/FieldValidation.h"

#include <functional>
#include <string>

namespace rigwell {

// A one-line edit field. The user types (the field refuses input beyond its maximum length) and then
// leaves the field; leaving validates the text, and only text that passes reaches the page's handler.
// On a failure the message is shown through the panel's dialogs, the focus goes back to the field,
// and the page keeps its value.
class TextField : public Control {
public:
    TextField(std::string id, ControlRect rect) : Control(ControlKind::TextField, std::move(id), {}, rect) {}

    const FieldValidation& validation() const { return validation_; }
    void setValidation(FieldValidation validation) { validation_ = std::move(validation); }
    std::size_t maxLength() const { return validation_.maxLength; }
    void setMaxLength(std::size_t length) { validation_.maxLength = length; }

    // Whether the user changed the text since the field last took or lost the focus.
    bool isEdited() const { return edited_; }
    // A field that checks and takes its text only when the user changed it: leaving it untouched
    // does nothing (a stored value it would refuse does not hold the user in the field).
    void setTakesOnlyEdits(bool only) { takesOnlyEdits_ = only; }

    // Selects the whole text (a field that has just received the focus).
    void selectAll();

    // The user replaces the text. Input beyond the maximum length is refused: the text is cut there,
    // and the call answers false. Runs the change handler.
    bool type(const std::string& text);

    // The field loses the focus. Answers whether the text passed and was taken.
    bool leave();

    // Runs the checks without showing anything.
    std::optional<FieldProblem> problemWith(const std::string& text) const { return validation_.check(text); }

    std::function<void(const std::string& text)> onChanged;
    // The text passed validation; the page converts it into its copy.
    std::function<void(const std::string& text)> onCommitted;
    // The text failed validation, after its message (a page that puts its previous value back).
    std::function<void(const std::string& text)> onRefused;

private:
    FieldValidation validation_;
    bool edited_ = false;
    bool takesOnlyEdits_ = false;
};

}  // namespace rigwell

/*
 * Runs the handler of a usable button; a click without one still counts.
 */
#include "controls/Button.h"

namespace rigwell {

bool Button::click()
{
    if (!isUsable())
        return false;
    if (onClicked)
        onClicked();
    return true;
}

}  // namespace rigwell

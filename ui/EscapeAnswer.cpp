/*
 * Picks the answer by the box's buttons; a value outside the three cases also ends as OK.
 */
#include "ui/EscapeAnswer.h"

namespace kuzo::ui {

Answer EscapeAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    case Buttons::Ok:
        break;
    }
    return Answer::Ok;
}

} // namespace kuzo::ui

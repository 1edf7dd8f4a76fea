/*
 * Linear search over the combo's entries: the first exact, case-sensitive match is selected; later
 * duplicates are never reached.
 */
#include "suite/ui_toolkit.h"

#include "forms/control.h"

namespace quarnel::suite {

void UiToolkit::SelectComboItemByname(forms::Control& combo, const std::string& text) {
    for (int i = 0; i < combo.listCount(); ++i) {
        if (combo.listText(i) == text) {
            combo.setListIndex(i);
            return;
        }
    }
}

}  // namespace quarnel::suite

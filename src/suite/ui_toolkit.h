#pragma once
#include <string>

namespace quarnel::forms {
class Control;
}

namespace quarnel::suite {

class UiToolkit {
public:
    // The entry whose text equals `text` becomes the chosen one (raising the
    // combo's click on change); no such entry leaves the choice as it is.
    void SelectComboItemByname(forms::Control& combo, const std::string& text);
};

}  // namespace quarnel::suite

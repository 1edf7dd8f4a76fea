#pragma once
#include "common/settings.h"

namespace quarnel::forms {
class Form;
}

namespace quarnel::suite {

// Colours a window with the suite's colours (from the settings). The model
// keeps the colours; the Qt windows read them from here.
class FormPainter {
public:
    explicit FormPainter(SuiteColours colours) : colours_(colours) {}
    void Applyformcolor(forms::Form& form);
    const SuiteColours& colours() const { return colours_; }
    int painted() const { return painted_; }

private:
    SuiteColours colours_;
    int painted_ = 0;
};

}  // namespace quarnel::suite

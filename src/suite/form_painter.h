#pragma once
#include <set>
#include <string>

#include "common/settings.h"

namespace quarnel::forms {
class Form;
}

namespace quarnel::suite {

// Colours a window with the suite's colours (from the settings). The model
// keeps the colours and remembers which windows it painted; the Qt windows
// read both from here and apply them on screen.
class FormPainter {
public:
    FormPainter();  // the colours of settings()
    explicit FormPainter(SuiteColours colours) : colours_(colours) {}

    void Applyformcolor(forms::Form& form);

    const SuiteColours& colours() const { return colours_; }
    int painted() const { return painted_; }  // calls of Applyformcolor
    bool hasPainted(const std::string& formName) const { return paintedForms_.count(formName) != 0; }

private:
    SuiteColours colours_;
    int painted_ = 0;
    std::set<std::string> paintedForms_;
};

}  // namespace quarnel::suite

/*
 * Each Applyformcolor call only counts itself and remembers the form's name; a repeated name is
 * stored once.
 */
#include "suite/form_painter.h"

#include "forms/form.h"

namespace quarnel::suite {

FormPainter::FormPainter() : colours_(settings().colours) {}

void FormPainter::Applyformcolor(forms::Form& form) {
    ++painted_;
    paintedForms_.insert(form.name());
}

}  // namespace quarnel::suite

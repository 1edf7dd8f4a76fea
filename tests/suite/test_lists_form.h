#pragma once
// A small window with the list controls the lookups and the gateway fill: a
// combo box that counts its clicks, a list box with check boxes, a label.
#include "forms/form.h"

namespace quarnel::testing {

class ListsForm : public forms::Form {
public:
    explicit ListsForm(forms::UiHost& host) : Form(host, "frmLists", "Lists", 4000, 3000) { ensureLoaded(); }

    forms::Control& combo() { return (*this)["cboList"]; }
    forms::Control& list() { return (*this)["lstList"]; }
    forms::Control& label() { return (*this)["lblList"]; }
    int comboClicks = 0;

protected:
    void createControls() override {
        add("cboList", forms::ControlKind::ComboBox, "", "", {100, 100, 2000, 300}, 0);
        add("lstList", forms::ControlKind::ListBox, "", "", {100, 500, 2000, 1500}, 1);
        add("lblList", forms::ControlKind::Label, "", "Lists", {100, 2100, 2000, 300});
        combo().onClick = [this] { ++comboClicks; };
    }
};

}  // namespace quarnel::testing

/*
 * Builds a window holding one control of each kind the binding shows, and wires a handler to each
 * so that a test can read, from events, which model events arrived and in what order.
 * createControls places the controls, the ones named with "fra" held by that frame and the rest
 * directly on the window, and attaches the handlers. onLoad fills the tree, combo, list and date,
 * then empties events so that only what happens after loading is counted.
 */
#pragma once
// A small window of every control kind the binding shows, with handlers that
// count what reached the model.
#include <string>
#include <vector>

#include "forms/form.h"

namespace quarnel::testing {

class SampleForm : public forms::Form {
public:
    explicit SampleForm(forms::UiHost& host) : Form(host, "frmSample", "Sample Window", 6000, 6300) {}

    // One entry per handler call, in call order: the handler's name, then the value it saw, e.g.
    // "chk_Click 1" or "lst_ItemCheck 2".
    std::vector<std::string> events;

protected:
    void createControls() override {
        using K = forms::ControlKind;
        add("tvw", K::TreeView, "", "", {60, 60, 2000, 3600}, 0);
        add("fra", K::Frame, "", "&Options", {2200, 60, 3700, 3600}, 1);
        add("lblKind", K::Label, "fra", "&Kind:", {120, 330, 700, 200}, 2);
        add("cboKind", K::ComboBox, "fra", "", {900, 300, 2400, 315}, 3);
        add("lst", K::ListBox, "fra", "", {900, 720, 2400, 700}, 4);
        add("chk", K::CheckBox, "fra", "&Check", {900, 1500, 1500, 300}, 5);
        add("opt1", K::OptionButton, "fra", "One", {900, 1850, 900, 300}, 6);
        add("opt2", K::OptionButton, "fra", "Two", {1900, 1850, 900, 300}, 7);
        add("dtp", K::DatePicker, "fra", "", {900, 2250, 1800, 315}, 8);
        add("txt", K::TextBox, "fra", "", {900, 2700, 1800, 315}, 9);
        add("flex", K::FlexGrid, "", "", {60, 3800, 3300, 2400}, 10);
        add("cmdOk", K::CommandButton, "", "&Ok", {3500, 3800, 1100, 500}, 11);
        add("cmdCancel", K::CommandButton, "", "&Close", {4700, 3800, 1100, 500}, 12);
        add("ImageList1", K::ImageList, "");

        auto& self = *this;
        self["cboKind"].onClick = [this] { events.push_back("cboKind_Click " + (*this)["cboKind"].text()); };
        // Enter in the combo asks the host for a Tab, moving focus on; k is left as it was and
        // nothing is logged.
        self["cboKind"].onKeyPress = [this](int& k) {
            if (k == forms::keys::Enter) host().sendTab();
        };
        self["lst"].onItemCheck = [this](int i) { events.push_back("lst_ItemCheck " + std::to_string(i)); };
        self["chk"].onClick = [this] { events.push_back("chk_Click " + std::to_string((*this)["chk"].value())); };
        self["opt1"].onClick = [this] { events.push_back("opt1_Click"); };
        self["opt2"].onClick = [this] { events.push_back("opt2_Click"); };
        self["dtp"].onChange = [this] { events.push_back("dtp_Change " + (*this)["dtp"].date().isoDate()); };
        // The key code is taken by reference, so setting it to 0 stops the apostrophe before it
        // reaches the text.
        self["txt"].onKeyPress = [](int& k) {
            if (k == '\'') k = 0;  // swallowed
        };
        self["tvw"].onNodeClick = [this](const forms::TreeNode& n) { events.push_back("tvw_NodeClick " + n.key); };
        self["flex"].onDblClick = [this] { events.push_back("flex_DblClick"); };
        self["cmdOk"].onClick = [this] { events.push_back("cmdOk_Click"); };
        // Close unloads the window and logs nothing, unlike Ok.
        self["cmdCancel"].onClick = [this] { unload(); };
        // Only F3 is logged; the second argument is ignored.
        onKeyUp = [this](int& code, int) {
            if (code == forms::keys::F3) events.push_back("Form_KeyUp F3");
        };
    }

    void onLoad() override {
        auto& self = *this;
        auto& tree = self["tvw"];
        tree.addNode("", "ROOT", "Reports", 1);
        tree.addNode("ROOT", "Stock", "Stock", 1);
        tree.addNode("Stock", "Itemstock", "Godown Stock Details", 1, 2);
        tree.setNodeBold("ROOT", true);
        tree.setNodeExpanded("ROOT", true);
        for (const char* kind : {"Alpha", "Beta", "Gamma"}) self["cboKind"].addItem(kind);
        for (const char* entry : {"Tools", "Paint", "Wire"}) self["lst"].addItem(entry);
        self["dtp"].setDate(DateTime{2026, 3, 31});
        // Drops whatever filling the controls may have logged, such as a dtp_Change from setDate.
        events.clear();
    }
};

}  // namespace quarnel::testing

// The control model's event convention and tab-index rule, on a small form.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "forms/form.h"
#include "forms/recording_host.h"

using namespace quarnel::forms;

namespace {

// SmallForm builds its controls on load. The counters it keeps let the tests see which events
// fired.
class SmallForm : public Form {
public:
    explicit SmallForm(UiHost& host) : Form(host, "frmSmall", "Small", 3000, 2000) {}
    int clicks = 0;
    std::vector<int> itemChecks;

protected:
    // Each add gives a name, a kind, a container name, a caption, a rectangle and a tab index.
    // Five controls sit inside "fra", so the two option buttons share one container.
    void createControls() override {
        add("fra", ControlKind::Frame, "", "", {0, 0, 2000, 1000}, 3);
        add("chkA", ControlKind::CheckBox, "fra", "A", {10, 10, 100, 100}, 0);
        add("cbo", ControlKind::ComboBox, "fra", "", {10, 200, 100, 100}, 1);
        add("lst", ControlKind::ListBox, "fra", "", {10, 400, 100, 100}, 2);
        add("opt1", ControlKind::OptionButton, "fra", "1", {10, 600, 100, 100}, 4);
        add("opt2", ControlKind::OptionButton, "fra", "2", {200, 600, 100, 100}, 5);
        (*this)["chkA"].onClick = [this] { ++clicks; };
        (*this)["cbo"].onClick = [this] { ++clicks; };
        (*this)["lst"].onItemCheck = [this](int i) { itemChecks.push_back(i); };
    }
};

}  // namespace

// Click fires only when the value changes: set to 1, set to 1 again, then 0 gives two clicks. The
// combo's list index of 1, 1, -1 adds two more, for four. The list box records item 1 for both the
// select and the deselect.
TEST(FormModel, ValuesSetFromCodeRaiseEventsOnlyOnChange) {
    RecordingHost host;
    SmallForm f(host);
    f.ensureLoaded();
    auto& chk = f["chkA"];
    chk.setValue(1);
    chk.setValue(1);
    chk.setValue(0);
    EXPECT_EQ(f.clicks, 2);

    auto& cbo = f["CBO"];  // names compare without regard to case
    cbo.addItem("x", 7);
    cbo.addItem("y", 8);
    cbo.setListIndex(1);
    cbo.setListIndex(1);
    cbo.setListIndex(-1);
    EXPECT_EQ(f.clicks, 4);
    cbo.clear();  // clearing raises nothing
    EXPECT_EQ(f.clicks, 4);

    auto& lst = f["lst"];
    lst.addItem("a", 1);
    lst.addItem("b", 2);
    lst.setSelected(1, true);
    lst.setSelected(1, true);
    lst.setSelected(1, false);
    EXPECT_EQ(f.itemChecks, (std::vector<int>{1, 1}));
}

TEST(FormModel, OptionButtonsOfOneContainerExcludeEachOther) {
    RecordingHost host;
    SmallForm f(host);
    f.ensureLoaded();
    f["opt1"].setValue(1);
    // Clicking opt2 turns opt1 off because both are in "fra".
    f["opt2"].click();
    EXPECT_EQ(f["opt1"].value(), 0);
    EXPECT_EQ(f["opt2"].value(), 1);
}

TEST(FormModel, SettingTabIndexMovesTheOthersBack) {
    RecordingHost host;
    SmallForm f(host);
    f.ensureLoaded();
    auto names = [&] {
        std::vector<std::string> out;
        for (auto* c : f.tabOrder()) out.push_back(c->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"chkA", "cbo", "lst", "fra", "opt1", "opt2"}));
    // The new index 0 pushes every control from 0 on back by one, so fra becomes 4. Setting fra to
    // 1 then gives opt2 0, fra 1, chkA 2, cbo 3, lst 4 and opt1 5.
    f["opt2"].setTabIndex(0);
    f["fra"].setTabIndex(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"opt2", "fra", "chkA", "cbo", "lst", "opt1"}));
    EXPECT_EQ(f["lst"].tabIndex(), 4);
}

TEST(FormModel, TabKeyMovesFocusAlongShownControls) {
    RecordingHost host;
    SmallForm f(host);
    // Showing modally goes through this host handler, which does nothing here, so the test drives
    // the form itself.
    host.onShowModal = [](Form&) {};
    f.showModal();
    f["cbo"].setVisible(false);
    f["chkA"].setFocus();
    // Tab from chkA skips cbo, which is hidden, and lands on lst.
    host.sendTab();
    EXPECT_EQ(f.focus()->name(), "lst");
    f["fra"].setVisible(false);  // hides everything inside it
    // Once the frame is hidden, no shown control follows the focus, so the next stop is nullptr.
    EXPECT_EQ(f.nextInTabOrder(f.focus()), nullptr);
}

TEST(FormModel, ReloadStartsFromDesignState) {
    RecordingHost host;
    SmallForm f(host);
    f.ensureLoaded();
    f["chkA"].setValue(1);
    f.unload();
    f.ensureLoaded();
    // Unloading throws away values set at run time; reloading runs createControls again, and the
    // host saw the form unloaded once.
    EXPECT_EQ(f["chkA"].value(), 0);
    EXPECT_EQ(host.unloaded, (std::vector<std::string>{"frmSmall"}));
}

// Entries still to come are filled by the first use of the list that needs
// them, whichever accessor it is, once, and before what that accessor does;
// what a list with nothing selected answers without them leaves them to come.
TEST(FormModel, PendingEntriesAreFilledOnceByTheirFirstUse) {
    // A named accessor call, so a failure names the use that did not trigger the fill.
    struct Use {
        const char* name;
        std::function<void(Control&)> use;
    };
    const std::vector<Use> uses{
        {"entries", [](Control& c) { EXPECT_EQ(c.entries().size(), 2u); }},
        {"listCount", [](Control& c) { EXPECT_EQ(c.listCount(), 2); }},
        {"listText", [](Control& c) { EXPECT_EQ(c.listText(1), "y"); }},
        {"itemData", [](Control& c) { EXPECT_EQ(c.itemData(0), 7); }},
        {"setListIndex", [](Control& c) { c.setListIndex(1); EXPECT_EQ(c.text(), "y"); }},
        {"addItem", [](Control& c) { c.addItem("z", 9); EXPECT_EQ(c.listText(2), "z"); }},
        {"clear", [](Control& c) { c.clear(); EXPECT_EQ(c.listCount(), 0); }},
        {"selected", [](Control& c) { EXPECT_FALSE(c.selected(1)); }},
        {"setSelected", [](Control& c) { c.setSelected(1, true); EXPECT_EQ(c.selCount(), 1); }},
        {"selCount", [](Control& c) { EXPECT_EQ(c.selCount(), 0); }},
    };
    // Every use is tried on both the combo and the list box, each on a new host and form, so fills
    // starts from zero.
    for (const char* kind : {"cbo", "lst"}) {
        for (const Use& u : uses) {
            RecordingHost host;
            SmallForm f(host);
            f.ensureLoaded();
            Control& list = f[kind];
            int fills = 0;
            // The fill clears this "stale" entry first, so every use sees only x and y.
            list.addItem("stale", 1);
            list.setPendingEntries([&] {
                ++fills;
                list.clear();
                list.addItem("x", 7);
                list.addItem("y", 8);
            });
            EXPECT_TRUE(list.entriesPending());
            EXPECT_EQ(list.listIndex(), -1);
            EXPECT_EQ(list.text(), "");
            // With nothing selected, reading the index or text or setting -1 must not run the
            // fill.
            list.setListIndex(-1);
            EXPECT_EQ(fills, 0) << kind << ": nothing selected, nothing filled";
            EXPECT_TRUE(list.entriesPending());
            u.use(list);
            EXPECT_EQ(fills, 1) << kind << " " << u.name;
            EXPECT_FALSE(list.entriesPending());
            // A second access after the fill must not run it again.
            list.listCount();
            EXPECT_EQ(fills, 1) << kind << " " << u.name << ": filled once";
        }
    }
}

TEST(FormModel, ClearingThePendingEntriesLeavesTheListAsItWas) {
    RecordingHost host;
    SmallForm f(host);
    f.ensureLoaded();
    Control& cbo = f["cbo"];
    cbo.addItem("kept", 1);
    bool filled = false;
    cbo.setPendingEntries([&] { filled = true; });
    // Passing nullptr cancels the pending fill. The existing "kept" entry stays and the earlier
    // fill never runs.
    cbo.setPendingEntries(nullptr);
    EXPECT_FALSE(cbo.entriesPending());
    EXPECT_EQ(cbo.listCount(), 1);
    EXPECT_FALSE(filled);
}

// The run-time tab order: the arrangement over a control list, and the
// window applying it after a node click.
#include <gtest/gtest.h>

#include <algorithm>

#include "reportwindow/tab_order.h"
#include "support/report_window_fixture.h"

namespace quarnel {
namespace {

using K = forms::ControlKind;
using reportwindow::TabAssignment;
using reportwindow::TabOrderControl;

// Checks the tab order worked out for a control list, and the order the report window applies once
// a report node is clicked. tabOrderTable gives each placed control a row with a primary and a
// secondary key, each adding the control's own offsets to those of its visible containers.
// arrangeTabOrder then numbers the tree first, the table rows next and the two command buttons
// last. The fixture tests click a node, then read window().tabOrder(), the sorting grid and where
// Enter moves focus.
std::vector<std::string> names(const std::vector<TabAssignment>& as) {
    std::vector<std::string> out;
    // Formats each assignment as name=index, e.g. tvwReport=0, so a whole arrangement compares as
    // one vector.
    for (const auto& a : as) out.push_back(a.name + "=" + std::to_string(a.tabIndex));
    return out;
}

TEST(TabOrderArrangement, SortsByAbsolutePositionWithLabelsFirst) {
    // Each entry gives name, kind, container name, visibility and two offsets; the expected rows
    // show the first offset feeding only the secondary key and the second feeding both.
    const std::vector<TabOrderControl> controls{
        {"pctcriterias", K::PictureBox, "", true, 5250, 75},  // placed as a container, never numbered
        {"fraA", K::Frame, "pctcriterias", true, 180, 1080},
        {"cboX", K::ComboBox, "fraA", true, 990, 450},
        {"lblX", K::Label, "fraA", true, 105, 480},            // 30 lower than its combo, still first
        {"fraHidden", K::Frame, "pctcriterias", false, 60, 990},
        {"lvw", K::ListView, "fraHidden", true, 30, 960},      // container hidden: offsets 0
        {"cboGone", K::ComboBox, "fraA", false, 0, 0},
        {"grid", K::FlexGrid, "", true, 0, 0},
        {"CMDOK", K::CommandButton, "", true, 8580, 6300},     // excluded whatever its case
        {"cmdCancel", K::CommandButton, "", true, 9780, 6300},
        {"TvwReport", K::TreeView, "", true, 60, 90},
    };
    const auto table = reportwindow::tabOrderTable(controls);
    std::vector<std::string> rows;
    for (const auto& r : table) rows.push_back(r.name + ":" + std::to_string(r.primary) + "," + std::to_string(r.secondary));
    // Traced: fraA sits in pctcriterias, so its primary is 1080+75=1155 and its secondary
    // 180+1080+5325=6585. lblX gets 480+1155=1635 less 100, which is 1535, and so beats cboX's
    // 450+1155=1605. lvw's hidden container adds nothing, giving 960 and 30+960=990. Invisible
    // controls, the grid, the buttons and the tree get no row.
    EXPECT_EQ(rows, (std::vector<std::string>{"pctcriterias:75,5325", "lvw:960,990", "fraA:1155,6585",
                                              "lblX:1535,7170", "cboX:1605,8025"}));
    // pctcriterias has a row but no number; the rest are numbered in table order between the tree
    // at 0 and the two buttons, and the expected names show TvwReport and CMDOK written back in a
    // fixed case.
    EXPECT_EQ(names(reportwindow::arrangeTabOrder(controls)),
              (std::vector<std::string>{"tvwReport=0", "lvw=1", "fraA=2", "lblX=3", "cboX=4", "CmdOk=5",
                                        "cmdCancel=6"}));
}

// Four levels of nesting with every container visible, so each level's offsets accumulate into the
// innermost row.
TEST(TabOrderArrangement, NestedContainersAddUpAndTheLastRowWins) {
    const std::vector<TabOrderControl> controls{
        {"outer", K::Frame, "", true, 100, 1000},
        {"inner", K::PictureBox, "outer", true, 10, 200},
        {"deep", K::Frame, "inner", true, 5, 50},
        {"chk", K::CheckBox, "deep", true, 1, 7},
    };
    const auto table = reportwindow::tabOrderTable(controls);
    ASSERT_EQ(table.size(), 4u);
    // chk's primary, 1257, is the largest of the four, so it sorts to the end.
    EXPECT_EQ(table.back().name, "chk");
    EXPECT_EQ(table.back().primary, 1257);               // 7 + 50 + 200 + 1000
    // Each term is one level's two own offsets added: chk 1+7, deep 5+50, inner 10+200, outer
    // 100+1000.
    EXPECT_EQ(table.back().secondary, 8 + 55 + 210 + 1100);
    // inner is a PictureBox and, like pctcriterias, takes no number, so deep follows outer
    // directly.
    EXPECT_EQ(names(reportwindow::arrangeTabOrder(controls)),
              (std::vector<std::string>{"tvwReport=0", "outer=1", "deep=2", "chk=3", "CmdOk=4", "cmdCancel=5"}));
}

// Fixture helpers that read the window's current tab order by control name.
class WindowTabOrderTest : public testing::ReportWindowTest {
protected:
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (const forms::Control* c : window().tabOrder()) out.push_back(c->name());
        return out;
    }
    long place(const std::string& name) {
        const auto o = order();
        // Returns the index in the order, or the order's size when the name is absent, which
        // compares as later than every present control.
        return std::find(o.begin(), o.end(), name) - o.begin();
    }
};

TEST_F(WindowTabOrderTest, BinCardAuditLabelsComeBeforeTheirControls) {
    // The click arranges the controls for that report; the order is read only after it.
    click("GbincardAudit");
    const std::vector<std::string> frame{"fraGDnBinCard", "lblcate", "cboBinCategory", "lblitem", "cboItem",
                                         "cmdBarcode",    "lblstart", "dtpBinCardFrom", "lblend", "dtpBinCardTo"};
    const auto o = order();
    EXPECT_EQ(o.front(), "tvwReport");
    auto at = std::find(o.begin(), o.end(), frame.front());
    ASSERT_NE(at, o.end());
    // The frame and its label/control pairs must form one unbroken run, each label directly before
    // its control.
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(frame.size())), frame);
    EXPECT_EQ(*(at + static_cast<long>(frame.size())), "CmdOk");
    EXPECT_EQ(*(at + static_cast<long>(frame.size()) + 1), "cmdCancel");
    // The buttons' indices must also be consecutive numbers, not just neighbours in the list.
    EXPECT_EQ((*this)("CmdOk").tabIndex() + 1, (*this)("cmdCancel").tabIndex());
    // Controls not placed keep their relative design order behind the buttons.
    EXPECT_LT(place("cmdCancel"), place("chkneg"));
    EXPECT_LT(place("chkopen"), place("chkactive"));

    // The grid holds the sorting table (row 0 fixed and empty).
    const auto& grid = (*this)("mfgTabIndex").grid();
    // Three columns per row; row 0 is a fixed header left blank, so the search starts at row 1.
    EXPECT_EQ(grid.cols, 3);
    EXPECT_EQ(grid.at(0, 0), "");
    bool found = false;
    // lblcate's primary key is expected as the text 1505 in column 1.
    for (int r = 1; r < grid.rows; ++r) found = found || (grid.at(r, 0) == "lblcate" && grid.at(r, 1) == "1505");
    EXPECT_TRUE(found);
}

TEST_F(WindowTabOrderTest, EnterMovesAlongTheArrangedOrder) {
    click("GbincardAudit");
    // Focus is noted before each key so the move starts from that control.
    window().noteFocus(&(*this)("cboBinCategory"));
    (*this)("cboBinCategory").sendKey(forms::keys::Enter);
    EXPECT_EQ(window().focus(), &(*this)("cboItem"));  // the item label takes no focus
    window().noteFocus(&(*this)("dtpBinCardFrom"));
    (*this)("dtpBinCardFrom").sendKey(forms::keys::Enter);
    EXPECT_EQ(window().focus(), &(*this)("dtpBinCardTo"));
    (*this)("dtpBinCardTo").sendKey('X');
    EXPECT_EQ(window().focus(), &(*this)("dtpBinCardTo")) << "only Enter moves on";
}

// host.tabsSent counts the tab moves sent by the tree's Enter handler; it stays 0 until a node
// that has a parent has been clicked.
TEST_F(WindowTabOrderTest, EnterOnTheTreeMovesOnlyFromAReportNode) {
    (*this)("tvwReport").sendKey(forms::keys::Enter);
    EXPECT_EQ(host.tabsSent, 0) << "no node clicked yet";
    click("ROOT");
    (*this)("tvwReport").sendKey(forms::keys::Enter);
    EXPECT_EQ(host.tabsSent, 0) << "the root has no parent";
    click("Itemstock");
    (*this)("tvwReport").sendKey(forms::keys::Enter);
    // Itemstock has a parent, so Enter now sends exactly one tab.
    EXPECT_EQ(host.tabsSent, 1);
}

}  // namespace
}  // namespace quarnel

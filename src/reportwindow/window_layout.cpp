/*
 * Holds the report window's control design as one table and builds the window from it.
 * reportWindowDesign builds the table on its first call and returns the same vector every time
 * after. createControls adds each row in table order, then hides the tab-order grid, then wires
 * the handlers. Each container row comes before the rows it holds, so a control's container has
 * already been added when it is added.
 */
#include "reportwindow/window_layout.h"

#include "reportwindow/frmnewreport.h"

namespace quarnel::reportwindow {

// Returns a reference to a function-local static, so callers share the one table and must not keep
// a copy expecting it to change.
const std::vector<ControlDesign>& reportWindowDesign() {
    using K = forms::ControlKind;
    // An empty optional, used by the report engine and image list rows, which take no place in the
    // tab order.
    constexpr std::optional<int> kNoTab;
    // Built once, on first use. The 69 tab indices that are set run from 0 (tvwReport) to 68
    // (chkneg), each used once. Read as left, top, width and height, tvwReport spans 60 to 5175
    // across and pctcriterias starts at 5250, so the tree sits left of the criteria panel. Some
    // rows share a place: cbodistributor and cbobrand have the same rectangle, and lblshop and
    // lblgodown start at the same point, so which of them is seen depends on visibility set at run
    // time.
    static const std::vector<ControlDesign> design{
        {"pctcriterias", K::PictureBox, "", "", {5250, 75, 5715, 6165}, 16},  // 1
        {"chkneg", K::CheckBox, "pctcriterias", "&Negative Items Only", {1170, 1050, 1905, 345}, 68},  // 2
        {"dtpExpDate", K::DatePicker, "pctcriterias", "", {4200, 870, 1200, 345}, 44},  // 3
        {"chkExpWise", K::CheckBox, "pctcriterias", "&Expiry Wise", {3120, 1050, 1245, 345}, 43},  // 4
        {"chkLocWise", K::CheckBox, "pctcriterias", "&Location Wise", {3120, 720, 1785, 345}, 42},  // 5
        {"chkShipment", K::CheckBox, "pctcriterias", "Ship&mentwise", {1170, 360, 1785, 345}, 28},  // 6
        {"chkopen", K::CheckBox, "pctcriterias", "Open&ing Stock Only", {1170, 720, 1755, 345}, 1},  // 7
        {"chkactive", K::CheckBox, "pctcriterias", "Active", {1110, 1110, 2265, 345}, 2},  // 8
        {"fraGDnBinCard", K::Frame, "pctcriterias", "", {180, 1080, 5385, 3390}, 17},  // 9
        {"chkpartocode", K::CheckBox, "fraGDnBinCard", "&Part code", {3420, 2115, 1050, 345}, 56},  // 10
        {"cbolocation", K::ComboBox, "fraGDnBinCard", "", {990, 1305, 2265, 315}, 13},  // 11
        {"cbogodown", K::ComboBox, "fraGDnBinCard", "", {990, 810, 2310, 315}, 12},  // 12
        {"chkAll", K::CheckBox, "fraGDnBinCard", "&All", {3360, 420, 2265, 345}, 5},  // 13
        {"cboItem", K::ComboBox, "fraGDnBinCard", "", {990, 1350, 2265, 315}, 6},  // 14
        {"cmdBarcode", K::CommandButton, "fraGDnBinCard", " ...", {3360, 1350, 315, 315}, 7},  // 15
        {"dtpBinCardTo", K::DatePicker, "fraGDnBinCard", "", {990, 2580, 2265, 315}, 10},  // 16
        {"dtpBinCardFrom", K::DatePicker, "fraGDnBinCard", "", {990, 2130, 2265, 315}, 9},  // 17
        {"cbodistributor", K::ComboBox, "fraGDnBinCard", "", {990, 1710, 2265, 315}, 11},  // 18
        {"cbobrand", K::ComboBox, "fraGDnBinCard", "", {990, 1710, 2265, 315}, 8},  // 19
        {"cboBinCategory", K::ComboBox, "fraGDnBinCard", "", {990, 450, 2265, 315}, 3},  // 20
        {"lstcate", K::ListBox, "fraGDnBinCard", "", {990, 420, 2265, 705}, 4},  // 21
        {"lblExpiry", K::Label, "fraGDnBinCard", "Expiry Upto:", {90, 3000, 855, 195}, 45},  // 22
        {"lblshop", K::Label, "fraGDnBinCard", "Shop", {45, 855, 375, 195}, 41},  // 23
        {"lblLocation", K::Label, "fraGDnBinCard", "&Location:", {45, 1350, 660, 195}, 40},  // 24
        {"lblgodown", K::Label, "fraGDnBinCard", "Godown :", {45, 855, 690, 195}, 39},  // 25
        {"lbldistributor", K::Label, "fraGDnBinCard", "&Distributor :", {75, 1725, 795, 195}, 37},  // 26
        {"lblbrand", K::Label, "fraGDnBinCard", "&Brand: ", {105, 1725, 465, 195}, 36},  // 27
        {"lblitem", K::Label, "fraGDnBinCard", "&Item:", {105, 1380, 495, 195}, 21},  // 28
        {"lblend", K::Label, "fraGDnBinCard", "E&nd Date:", {105, 2640, 720, 195}, 20},  // 29
        {"lblstart", K::Label, "fraGDnBinCard", "S&tart Date:", {105, 2190, 765, 195}, 19},  // 30
        {"lblcate", K::Label, "fraGDnBinCard", "Categor&y:", {105, 450, 675, 195}, 18},  // 31
        {"fraUserAuditing", K::Frame, "pctcriterias", "", {120, 780, 5550, 4935}, 47},  // 32
        {"Picture2", K::PictureBox, "fraUserAuditing", "", {510, 2730, 4695, 1635}, 61},  // 33
        {"fraUserDateRange", K::Frame, "Picture2", "Date Range", {0, 120, 4575, 1380}, 62},  // 34
        {"dtpUserFrom", K::DatePicker, "fraUserDateRange", "", {1800, 375, 1860, 315}, 63},  // 35
        {"dtpUserTo", K::DatePicker, "fraUserDateRange", "", {1800, 855, 1860, 315}, 64},  // 36
        {"lblUserTo", K::Label, "fraUserDateRange", "&To:", {1215, 915, 240, 195}, 66},  // 37
        {"lblUserFrom", K::Label, "fraUserDateRange", "&From:", {1215, 450, 435, 195}, 65},  // 38
        {"cboUserGodown", K::ComboBox, "fraUserAuditing", "", {1500, 1177, 3435, 315}, 50},  // 39
        {"cboUserInterface", K::ComboBox, "fraUserAuditing", "", {1500, 1710, 3435, 315}, 49},  // 40
        {"CboUser", K::ComboBox, "fraUserAuditing", "", {1500, 2160, 3405, 315}, 48},  // 41
        {"lblUserGodown", K::Label, "fraUserAuditing", "&Godown:", {360, 1237, 690, 195}, 53},  // 42
        {"lblUserInterface", K::Label, "fraUserAuditing", "&Interface:", {360, 1770, 720, 195}, 52},  // 43
        {"Lbluser", K::Label, "fraUserAuditing", "&User:", {360, 2190, 615, 225}, 51},  // 44
        {"fraTrans", K::Frame, "pctcriterias", "&Transaction Details", {60, 990, 5610, 4545}, 23},  // 45
        {"Frasummrpt", K::Frame, "fraTrans", "", {1800, 360, 3135, 495}, 55},  // 46
        {"Picture1", K::PictureBox, "Frasummrpt", "", {0, 180, 3165, 225}, 57},  // 47
        {"optvalid", K::OptionButton, "Picture1", "Valid", {180, 0, 975, 255}, 60},  // 48
        {"optCancelled", K::OptionButton, "Picture1", "Cancel", {1260, 0, 975, 255}, 59},  // 49
        {"optall", K::OptionButton, "Picture1", "All", {2340, 0, 615, 255}, 58},  // 50
        {"chksummary", K::CheckBox, "fraTrans", "&Summary", {120, 480, 1455, 255}, 54},  // 51
        {"DtpTransFrom", K::DatePicker, "fraTrans", "", {705, 0, 1440, 345}, 25},  // 52
        {"dtpTransTo", K::DatePicker, "fraTrans", "", {3450, 0, 1455, 345}, 46},  // 53
        {"lvwTrans", K::ListView, "fraTrans", "", {30, 960, 5490, 3435}, 24},  // 54
        {"Label1", K::Label, "fraTrans", "&From:", {0, 30, 555, 210}, 26},  // 55
        {"lblTransHeading", K::Label, "fraTrans", "", {30, 480, 45, 195}, 38},  // 56
        {"Label2", K::Label, "fraTrans", "&To:", {2985, 67, 555, 210}, 27},  // 57
        {"fraroom", K::Frame, "pctcriterias", "Frame1", {540, 1020, 4665, 3315}, 29},  // 58
        {"dtproomfrom", K::DatePicker, "fraroom", "", {735, 615, 1440, 345}, 30},  // 59
        {"dtproomto", K::DatePicker, "fraroom", "", {2895, 615, 1440, 345}, 32},  // 60
        {"lstroomno", K::ListBox, "fraroom", "", {120, 1410, 4230, 1605}, 34},  // 61
        {"lblroomno", K::Label, "fraroom", "Room No:", {90, 1125, 1035, 195}, 35},  // 62
        {"lblroomto", K::Label, "fraroom", "To:", {2445, 645, 555, 210}, 33},  // 63
        {"lblroomfrom", K::Label, "fraroom", "From :", {105, 675, 555, 210}, 31},  // 64
        {"lblhead", K::Label, "pctcriterias", "", {60, 360, 5280, 435}, 22},  // 65
        {"CmdOk", K::CommandButton, "", "&Ok", {8580, 6300, 1170, 540}, 14},  // 66
        {"cmdCancel", K::CommandButton, "", "&Close", {9780, 6300, 1170, 540}, 15},  // 67
        {"crptreport", K::ReportEngine, "", "", {}, kNoTab},  // 68
        {"ImageList1", K::ImageList, "", "", {}, kNoTab},  // 69
        {"tvwReport", K::TreeView, "", "", {60, 90, 5115, 6135}, 0},  // 70
        {"mfgTabIndex", K::FlexGrid, "", "", {0, 0, 3765, 1935}, 67},  // 71
    };
    // The same static vector on every call.
    return design;
}

// Controls are added strictly in table order; the grid is hidden and handlers are wired only after
// every control exists.
void frmnewReport::createControls() {
    for (const ControlDesign& d : reportWindowDesign()) {
        // The name and caption views are turned into owned strings before they are handed to add.
        add(std::string(d.name), d.kind, d.container, std::string(d.caption), d.geometry, d.tabIndex);
    }
    // The tab-order grid is only a sorting table and never shows.
    (*this)["mfgTabIndex"].setVisible(false);
    // Runs last, once every control named in the table is present.
    wireHandlers();
}

}  // namespace quarnel::reportwindow

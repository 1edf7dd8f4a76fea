#include "fetch/frm_fetch.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "common/error.h"
#include "entry/cls_quarnel.h"
#include "entry/run_context.h"
#include "entry/session.h"
#include "entry/shared_lookups.h"
#include "fetch/fetch_statement.h"
#include "fetch/fetched_rows.h"
#include "fetch/item_lookup.h"
#include "fetch/item_search.h"
#include "suite/form_painter.h"

namespace quarnel::fetch {
namespace {

using forms::ControlKind;

constexpr int kWindowWidth = 10500;
constexpr int kWindowHeight = 7200;
constexpr int kGridColumns = 6;  // item id (hidden), code, description, brand, model number, part code
constexpr int kItemIdColumn = 0;
constexpr int kDescriptionColumn = 2;

// The fixed lists, filled when the window loads (item data: grid columns).
constexpr std::string_view kFetchEntries[] = {"ItemCode", "ItemDescription", "Brand", "ModelNo", "Part_code"};
constexpr int kDefaultFetchEntry = 1;  // "ItemDescription"
struct Entry {
    std::string_view text;
    int itemData;
};
constexpr Entry kSortEntries[] = {{"ItemCode", 1}, {"ItemDescription", 2}, {"ItemCode,ItemDescription", 3}, {"Part_Code", 7}};
constexpr Entry kSearchEntries[] = {{"ItemCode", 1}, {"ItemDescription", 2}, {"Brand", 3}, {"ModelNo", 4}, {"Part_Code", 5}};

// The grid columns each sort entry orders by.
struct SortRange {
    std::string_view entry;
    int from, to;
};
constexpr SortRange kSortRanges[] = {{"ItemCode", 1, 1}, {"ItemDescription", 2, 2}, {"ItemCode,ItemDescription", 1, 2}, {"Part_Code", 5, 5}};

constexpr int kApostrophe = 39;

// Rows a fetch reads before the grid first shows: more than a screen holds.
constexpr int kFirstScreenRows = 100;

// The hourglass while a fetch or sort works; back to the default when it
// ends, also when it fails, so the window never looks busy afterwards.
class Hourglass {
public:
    explicit Hourglass(forms::Form& form, forms::Control* control = nullptr) : form_(form), control_(control) {
        form_.setMousePointer(forms::kMousePointerHourglass);
        if (control_) control_->setMousePointer(forms::kMousePointerHourglass);
    }
    ~Hourglass() { restore(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
    void restore() {
        form_.setMousePointer(forms::kMousePointerDefault);
        if (control_) control_->setMousePointer(forms::kMousePointerDefault);
    }

private:
    forms::Form& form_;
    forms::Control* control_;
};

}  // namespace

FrmFetch::FrmFetch(forms::UiHost& host)
    : Form(host, std::string(kFetchWindowName), std::string(kFetchWindowCaption), kWindowWidth, kWindowHeight) {}

FrmFetch::~FrmFetch() = default;

forms::FlexGrid& FrmFetch::grid() const { return (*this)["flexMaster"].grid(); }

forms::Form& FrmFetch::reportWindow() const {
    if (!reportWindow_) throw objectNotSet(name());
    return *reportWindow_;
}

void FrmFetch::createControls() {
    add("fraFetch", ControlKind::Frame, "", "Fetch", {120, 60, 5000, 900}, 0);
    add("lblFetch", ControlKind::Label, "fraFetch", "&Fetch On:", {120, 390, 900, 255}, 1);
    add("cboFetch", ControlKind::ComboBox, "fraFetch", "", {1080, 360, 1700, 315}, 2);
    add("txtFetch", ControlKind::TextBox, "fraFetch", "", {2880, 360, 2000, 315}, 3);
    add("fraBrowse", ControlKind::Frame, "", "Browse", {5220, 60, 5160, 1500}, 4);
    add("Picture1", ControlKind::PictureBox, "fraBrowse", "", {120, 300, 2300, 375}, 5);
    add("optAscend", ControlKind::OptionButton, "Picture1", "Ascending", {0, 60, 1100, 255}, 6);
    add("optDescend", ControlKind::OptionButton, "Picture1", "Descending", {1150, 60, 1150, 255}, 7);
    add("cboColNames", ControlKind::ComboBox, "fraBrowse", "", {2520, 300, 2500, 315}, 8);
    add("lblsearch", ControlKind::Label, "fraBrowse", "&Search On:", {120, 900, 950, 255}, 9);
    add("cboSearch", ControlKind::ComboBox, "fraBrowse", "", {1080, 870, 1600, 315}, 10);
    add("txtsearch", ControlKind::TextBox, "fraBrowse", "", {2760, 870, 2260, 315}, 11);
    add("flexMaster", ControlKind::FlexGrid, "", "", {120, 1680, 10260, 4800}, 12);
    add("CmdOk", ControlKind::CommandButton, "", "&OK", {7860, 6600, 1200, 375}, 13);
    add("CmdClose", ControlKind::CommandButton, "", "&Close", {9180, 6600, 1200, 375}, 14);

    // Design state: ascending order, an empty grid of the six item columns.
    (*this)["optAscend"].setValue(1);
    grid().resize(2, kGridColumns);
    wireHandlers();
}

void FrmFetch::wireEnterAsTab(std::string_view control, std::string procedure) {
    (*this)[control].onKeyPress = [this, procedure = std::move(procedure)](int& key) {
        guarded(site(procedure), [&] { enterAsTab(key); });
    };
}

void FrmFetch::wireHandlers() {
    auto& self = *this;
    onKeyPress = [this](int& k) { Form_KeyPress(k); };
    self["cboFetch"].onClick = [this] { cboFetch_Click(); };
    self["cboColNames"].onClick = [this] { cboColNames_Click(); };
    self["optAscend"].onClick = [this] { optAscend_Click(); };
    self["optDescend"].onClick = [this] { optDescend_Click(); };
    self["CmdOk"].onClick = [this] {
        // Taking an item has no guard of its own; pressed as a button, its
        // errors are reported under its own name.
        guarded(site("CmdOk_Click"), [&] { CmdOk_Click(); });
    };
    self["CmdClose"].onClick = [this] { cmdClose_Click(); };
    self["flexMaster"].onDblClick = [this] { flexMaster_DblClick(); };
    self["flexMaster"].onKeyPress = [this](int& k) { flexMaster_KeyPress(k); };
    self["txtFetch"].onKeyPress = [this](int& k) { txtFetch_KeyPress(k); };
    self["txtFetch"].onKeyUp = [this](int& k, int s) { txtFetch_KeyUp(k, s); };
    self["txtsearch"].onKeyUp = [this](int& k, int s) { txtsearch_KeyUp(k, s); };
    wireEnterAsTab("cboFetch", "cboFetch_KeyPress");
    wireEnterAsTab("cboColNames", "cboColNames_KeyPress");
    wireEnterAsTab("cboSearch", "cboSearch_KeyPress");
    wireEnterAsTab("txtsearch", "txtsearch_KeyPress");
    wireEnterAsTab("optAscend", "optAscend_KeyPress");
    wireEnterAsTab("optDescend", "optDescend_KeyPress");
}

void FrmFetch::onLoad() {
    fetchColumn.clear();
    fetchStatement.clear();
    Form_Load();
}

void FrmFetch::onActivate() { Form_Activate(); }

void FrmFetch::onUnload() {
    grid().setRowSource(nullptr);  // an unread fetch lets go of its statement with the window
    gateway.reset();
    toolkit.reset();
}

void FrmFetch::showLastRowAcross() {
    auto& g = grid();
    g.readAllRows();
    g.selectRowAcross(g.lastRow());
    g.topRow = g.lastRow();
}

// --- load and activation ---------------------------------------------------------

void FrmFetch::Form_Load() {
    // "Form_Load " keeps its trailing blank: the error log and its readers match it so.
    guarded({name(), "Form_Load ", "Report"}, [&] {
        toolkit = std::make_unique<suite::UiToolkit>();
        gateway = std::make_unique<suite::DataGateway>();
        gateway->adocon = runContext().connection;
        if (!runContext().formPainter) throw objectNotSet(name());
        runContext().formPainter->Applyformcolor(*this);

        auto& g = grid();
        g.setFormatString(std::string(kHeaderAtLoad));
        g.setColWidth(kItemIdColumn, 0);
        auto& self = *this;
        for (auto text : kFetchEntries) self["cboFetch"].addItem(std::string(text));
        for (auto [text, data] : kSortEntries) self["cboColNames"].addItem(std::string(text), data);
        for (auto [text, data] : kSearchEntries) self["cboSearch"].addItem(std::string(text), data);
        g.selectRowAcross(g.lastRow());
        self["flexMaster"].gridChanged();
    });
}

void FrmFetch::Form_Activate() {
    try {
        if (!gateway || !toolkit) throw objectNotSet(name());
        auto& cboFetch = (*this)["cboFetch"];
        gateway->strtablename = "loisettings";
        const db::Value fetchOn = gateway->fnreturnfield("defaultfetch", "godownID=" + std::to_string(runContext().godownId));
        if (!fetchOn.isNull()) {
            toolkit->SelectComboItemByname(cboFetch, fetchOn.toText());
        } else {
            cboFetch.setListIndex(kDefaultFetchEntry);
        }
        (*this)["txtFetch"].setFocus();
    } catch (...) {
        // Activation only picks a default; a failure leaves the window as the
        // load made it, without a report.
    }
}

void FrmFetch::cboFetch_Click() {
    guarded(site("cboFetch_Click"), [&] {
        auto& cbo = (*this)["cboFetch"];
        if (cbo.listIndex() > -1) fetchColumn = cbo.text();
    });
}

void FrmFetch::Form_KeyPress(int& keyAscii) {
    guarded(site("Form_KeyPress"), [&] {
        if (keyAscii == forms::keys::CtrlD) (*this)["flexMaster"].setFocus();
    });
}

// --- the fetch --------------------------------------------------------------------

void FrmFetch::txtFetch_KeyPress(int& keyAscii) {
    // "txtFetch_KeyPress " and "REport" are written so on purpose: the error log keeps them as they were.
    guarded({std::string(kFetchWindowName), "txtFetch_KeyPress ", "REport"}, [&] {
        auto& box = (*this)["txtFetch"];
        Hourglass busy(*this, &(*this)["flexMaster"]);
        if (keyAscii == kApostrophe) keyAscii = 0;
        if (keyAscii != forms::keys::Enter) return;

        fetchColumn = fetchColumnName(fetchColumn);
        const std::string typed(forms::trimBlanks(box.text()));
        // No item field comes near this length, and the database refuses a
        // pattern far longer: say so instead of an empty grid.
        if (forms::charCount(typed) > kFetchTextLimit) {
            host().messageBox(fmt::format("The text to find is too long: type at most {} characters.", kFetchTextLimit),
                              runContext().msgBoxTitle, forms::MsgIcon::Information);
            return;
        }
        // A pasted apostrophe shows doubled, as it stands in the statement.
        if (typed.find('\'') != std::string::npos) box.setText(doubleApostrophes(typed));

        const auto& criteria = reportWindow();
        const auto& category = criteria["cboBinCategory"];
        FetchRequest request;
        request.reportKey = *reportKey_;
        request.godownId = runContext().godownId;
        request.categoryIndex = category.listIndex();
        if (request.categoryIndex > -1) request.categoryId = category.itemData(request.categoryIndex);
        request.binCardFrom = criteria["dtpBinCardFrom"].date();
        request.binCardTo = criteria["dtpBinCardTo"].date();
        request.fetchColumn = fetchColumn;
        request.text = typed;
        if (auto statement = composeFetchStatement(request)) fetchStatement = std::move(*statement);

        if (!fetchStatement.empty()) GridPopulate(fetchStatement);
        box.setText("");
    });
}

void FrmFetch::GridPopulate(const std::string& statement) {
    guarded(site("GridPopulate"), [&] {
        const auto& connection = runContext().connection;
        if (!connection) throw objectNotSet(name());
        auto& g = grid();
        // The previous fetch's unread rows go first: the server keeps one
        // open read per connection in good order, and they no longer count.
        g.setRowSource(nullptr);
        auto records = connection->execute(statement, db::CursorType::ForwardOnly);

        g.setFormatString(std::string(kHeaderWithRows));
        if (!records->eof()) {
            auto rows = std::make_shared<FetchedRows>(connection, std::move(records));
            g.setColWidth(kItemIdColumn, 0);
            g.resize(1, rows->fieldCount());
            g.setRowSource(std::move(rows));
            // On screen the first screen shows at once and the rest is read as
            // the grid is scrolled or when a sort, a search or the last row
            // needs it; without a view that reads on, every row is read now.
            g.readMoreRows(kFirstScreenRows);
            if (!g.rowsReadAsScrolled) g.readAllRows();
            // The last row of a result not yet read whole is not known: the
            // grid then starts at its first row.
            const int current = g.hasPendingRows() ? 1 : g.lastRow();
            g.select(current, 0, current, g.cols - 1);
            g.topRow = current;
        } else {
            records->close();
            g.resize(2, 1);
            g.clear();
            g.setFormatString(std::string(kHeaderWithoutRows));
            g.setColWidth(kItemIdColumn, 0);
        }
        g.alignAllColumns(forms::GridAlign::Left);
        (*this)["flexMaster"].gridChanged();
    });
}

// --- sorting and searching --------------------------------------------------------

void FrmFetch::cboColNames_Click() {
    guarded(site("cboColNames_Click"), [&] {
        Hourglass busy(*this);
        const auto& cbo = (*this)["cboColNames"];
        if (cbo.listIndex() > -1) {
            const std::string chosen = cbo.text();
            const auto order = (*this)["optAscend"].value() ? forms::GridSort::GenericAscending
                                                             : forms::GridSort::GenericDescending;
            for (const auto& range : kSortRanges)
                if (chosen == range.entry) grid().sortRows(range.from, range.to, order);
        }
        busy.restore();
        showLastRowAcross();
        (*this)["flexMaster"].gridChanged();
    });
}

void FrmFetch::optAscend_Click() {
    guarded(site("optAscend_Click"), [&] { (*this)["cboColNames"].setListIndex(-1); });
}

void FrmFetch::optDescend_Click() {
    guarded(site("optDescend_Click"), [&] { (*this)["cboColNames"].setListIndex(-1); });
}

void FrmFetch::txtsearch_KeyUp(int& /*keyCode*/, int /*shift*/) {
    guarded(site("txtsearch_KeyUp"), [&] {
        const auto& self = *this;
        if (self["cboSearch"].listIndex() > -1 && !forms::trimBlanks(self["txtsearch"].text()).empty()) searchtheword();
    });
}

void FrmFetch::searchtheword() {
    guarded(site("searchtheword"), [&] {
        const auto& cbo = (*this)["cboSearch"];
        const int column = cbo.itemData(cbo.listIndex());
        auto& g = grid();
        bool changed = g.sortRows(column, column, forms::GridSort::GenericAscending);
        const auto& constGrid = g;  // reads must not forget the order just established
        if (auto match = findFirstRowStartingWith(constGrid, column, (*this)["txtsearch"].text())) {
            g.selectRowAcross(*match);
            g.topRow = *match;
            changed = true;
        }
        if (changed) (*this)["flexMaster"].gridChanged();
    });
}

// --- taking an item, closing, keys ----------------------------------------------------

void FrmFetch::CmdOk_Click() {
    const auto& g = grid();
    const double itemId = forms::leadingNumber(g.text(g.row, kItemIdColumn));
    if (itemId > 0) {
        if (itemId > std::numeric_limits<std::int32_t>::max()) throw QuarnelError(errnum::Overflow, name(), "Overflow");
        auto& item = reportWindow()["cboItem"];
        item.clear();
        item.addItem(g.text(g.row, kDescriptionColumn), static_cast<std::int32_t>(std::lround(itemId)));
        item.setListIndex(0);
    }
    unload();
}

void FrmFetch::cmdClose_Click() {
    guarded(site("cmdClose_Click"), [&] { unload(); });
}

void FrmFetch::flexMaster_DblClick() {
    guarded(site("flexMaster_DblClick"), [&] { CmdOk_Click(); });
}

void FrmFetch::flexMaster_KeyPress(int& keyAscii) {
    guarded(site("flexMaster_KeyPress"), [&] {
        if (keyAscii == forms::keys::Enter) CmdOk_Click();
    });
}

void FrmFetch::txtFetch_KeyUp(int& keyCode, int /*shift*/) {
    guarded(site("txtFetch_KeyUp"), [&] {
        if (keyCode != forms::keys::Up) return;
        auto& g = grid();
        g.readAllRows();
        g.select(g.row, 0, g.lastRow(), g.cols - 1);
        auto& flex = (*this)["flexMaster"];
        flex.gridChanged();
        flex.setFocus();
    });
}

// --- opening -------------------------------------------------------------------

FrmFetch& itemLookupWindow() {
    auto& slot = currentSession().itemLookupWindow;
    if (!slot) slot = std::make_unique<FrmFetch>(uiHost());
    return static_cast<FrmFetch&>(*slot);
}

void showItemLookup(forms::Form& reportWindow, const std::string& reportKey) {
    FrmFetch& window = itemLookupWindow();
    // Every opening starts from a fresh load, even when a headless host left
    // the previous one loaded.
    if (window.loaded()) window.unload();
    window.setHost(reportWindow.host());
    window.setReportWindow(reportWindow, reportKey);
    window.showModal();
}

}  // namespace quarnel::fetch

#pragma once
// The item lookup window "Fetch Item" as a model: the user fetches items on a
// column, sorts and searches the grid, and hands one item back to the report
// window's cboItem.
#include <memory>
#include <string>
#include <string_view>

#include "entry/error_routine.h"
#include "forms/form.h"
#include "suite/data_gateway.h"
#include "suite/ui_toolkit.h"

namespace quarnel::fetch {

inline constexpr std::string_view kFetchWindowName = "FrmFetch";
inline constexpr std::string_view kFetchWindowCaption = "Fetch Item";
// The longest text a fetch looks for, in characters.
inline constexpr std::size_t kFetchTextLimit = 1000;

// Header formats; their blanks set the column widths, and the text before the
// first "|" heads the hidden item id column.
inline constexpr std::string_view kHeaderAtLoad =
    "|Item Code                                            "
    "| Item Description                                                                                        "
    "|Brand                                                  "
    "| Model No   "
    "| Part Code";
inline constexpr std::string_view kHeaderWithRows =
    "|Item Code                                       "
    "| Item Description                                                                                                   "
    "|Brand                                                  "
    "| Model No    "
    "|Part_Code";
inline constexpr std::string_view kHeaderWithoutRows =
    "|Item Code                                       "
    "| Item Description                                                              "
    "|Brand                                                  "
    "| Model No            "
    "| Part_Code";

class FrmFetch : public forms::Form {
public:
    explicit FrmFetch(forms::UiHost& host);
    ~FrmFetch() override;

    // The report window this lookup serves (reads its criteria, fills cboItem)
    // and the key of the report it prepares (read at each fetch).
    void setReportWindow(forms::Form& window, const std::string& reportKey) {
        reportWindow_ = &window;
        reportKey_ = &reportKey;
    }

    // --- window values
    std::string fetchColumn;     // the chosen cboFetch entry, replaced by its column name at a fetch
    std::string fetchStatement;  // the statement of the last fetch
    std::unique_ptr<suite::DataGateway> gateway;
    std::unique_ptr<suite::UiToolkit> toolkit;

    // --- named procedures
    void GridPopulate(const std::string& statement);
    void searchtheword();
    // Takes the current grid row into the report window's cboItem and closes.
    // Not guarded: its callers report its errors.
    void CmdOk_Click();

    // --- event handlers
    void Form_Load();
    void Form_Activate();
    void Form_KeyPress(int& keyAscii);
    void cboFetch_Click();
    void cboColNames_Click();
    void optAscend_Click();
    void optDescend_Click();
    void cmdClose_Click();
    void flexMaster_DblClick();
    void flexMaster_KeyPress(int& keyAscii);
    void txtFetch_KeyPress(int& keyAscii);
    void txtFetch_KeyUp(int& keyCode, int shift);
    void txtsearch_KeyUp(int& keyCode, int shift);

    forms::FlexGrid& grid() const;

protected:
    void createControls() override;
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    ErrorSite site(std::string procedure) const { return {name(), std::move(procedure), ""}; }
    void wireHandlers();
    void wireEnterAsTab(std::string_view control, std::string procedure);
    forms::Form& reportWindow() const;
    void showLastRowAcross();

    forms::Form* reportWindow_ = nullptr;
    const std::string* reportKey_ = nullptr;
};

// The one shared instance the report window opens (kept so that a headless
// host can act on it after showModal returns).
FrmFetch& itemLookupWindow();

}  // namespace quarnel::fetch

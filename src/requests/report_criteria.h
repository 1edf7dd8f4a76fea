#pragma once
// What a report request reads: the shared values of every request (run
// context, the window's names and symbol, the department, the category lists)
// and the criteria controls of the panel, read once from the window so that
// each family composes its request from plain values.
#include <cstdint>
#include <optional>
#include <string>

#include "common/datetime.h"
#include "common/error.h"

namespace quarnel::suite {
class DataGateway;
}

namespace quarnel::requests {

// A combo box as the requests see it: the chosen entry (index -1: none), its
// text and its item data.
struct ComboChoice {
    ComboChoice() = default;
    explicit ComboChoice(std::string name) : control(std::move(name)) {}

    std::string control;  // the control's name, for the error a missing choice raises
    int index = -1;
    std::string text;
    std::int32_t data = 0;

    bool chosen() const { return index > -1; }
    // The chosen entry's item data; with none chosen this fails as reading the
    // item data of entry -1 does.
    std::int32_t itemData() const;
};

// The ticked entries of the category list: ids joined by "," (3,7,12), names
// each followed by "," (Soaps,Oils,), and the ids joined by ", " (3, 7, 12).
struct CategoryLists {
    std::string ids;
    std::string names;
    std::string idsSpaced;
    bool any() const { return !ids.empty(); }
};

struct RequestValues {
    std::int16_t companyId = 0;
    std::int16_t userId = 0;
    std::int16_t godownId = 0;
    DateTime processDate;
    bool packageAlias = false;
    std::string shopAlias;    // in place of "Shop"
    std::string godownAlias;  // in place of "Godown"

    std::string godownName;
    std::string userName;
    std::string currencySymbol;
    long departmentId = 0;
    std::string departmentName;
    CategoryLists categories;
};

struct Criteria {
    DateTime from, to;             // dtpBinCardFrom, dtpBinCardTo
    DateTime transFrom, transTo;   // DtpTransFrom, dtpTransTo
    DateTime userFrom, userTo;     // dtpUserFrom, dtpUserTo

    ComboChoice brand{"cbobrand"};
    ComboChoice item{"cboItem"};
    ComboChoice binCategory{"cboBinCategory"};
    ComboChoice location{"cbolocation"};
    ComboChoice godown{"cbogodown"};
    ComboChoice user{"CboUser"};
    ComboChoice userInterface{"cboUserInterface"};
    ComboChoice userGodown{"cboUserGodown"};

    int shipment = 0;      // chkShipment
    int locationWise = 0;  // chkLocWise
    int opening = 0;       // chkopen
    int negative = 0;      // chkneg
    int expiryWise = 0;    // chkExpWise
    int partCode = 0;      // chkpartocode
    bool partCodeVisible = false;
    int activeOnly = 0;    // chkactive
    int allCategories = 0; // chkAll

    // Text of the selected row of the transaction list (first column, as
    // shown); none when no row is selected.
    std::optional<std::string> selectedDocument;
    // Fails as reading the selected row does when there is none.
    const std::string& documentId() const;
};

// What a family composes from. The gateway is the window's, for the few
// families that look a name up themselves; without one such a lookup fails.
struct FamilyInput {
    const RequestValues& values;
    const Criteria& criteria;
    suite::DataGateway* gateway = nullptr;

    suite::DataGateway& dataGateway() const;
};

}  // namespace quarnel::requests

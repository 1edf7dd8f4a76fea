#pragma once
// The report families: for each report constant, the parameter fields,
// selection formula and window title its request adds after the common start.
// Each composer reads only its FamilyInput and writes the request.
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "requests/report_criteria.h"
#include "requests/report_request.h"

namespace quarnel::requests {

using FamilyComposer = void (*)(const FamilyInput&, ReportRequest&);

// A report constant and the composer of its request.
struct Composer {
    std::string_view reportKey;  // compared exactly
    FamilyComposer compose;
};

// The composer of a report constant; null for a key that has none.
FamilyComposer familyFor(std::string_view reportKey);
// Every composer, each family file's table in turn. Adding a report is its
// catalogue row, its composer in one of the family files with a line in
// that file's table, and its definition file.
std::vector<Composer> allComposers();

// Each family file's table (family_*.cpp).
std::span<const Composer> analysisComposers();
std::span<const Composer> consistencyComposers();
std::span<const Composer> despatchComposers();
std::span<const Composer> documentsComposers();
std::span<const Composer> itemsComposers();
std::span<const Composer> locationExpiryComposers();
std::span<const Composer> movementComposers();
std::span<const Composer> stockComposers();
std::span<const Composer> usersComposers();
std::span<const Composer> verificationComposers();

// The user audit selection formula from the audit criteria: the two date
// conditions, then the user, interface and godown conditions when chosen.
std::string UserAuditFormula(const Criteria& c);

}  // namespace quarnel::requests

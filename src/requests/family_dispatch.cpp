// The composers of every report, found through the family files' tables.
#include <cassert>

#include "requests/families.h"

namespace quarnel::requests {

// Joins the tables in this fixed order. familyFor returns the first match, so a key listed in two
// tables resolves to the one from the earlier file in this list.
std::vector<Composer> allComposers() {
    std::vector<Composer> all;
    for (const auto table : {analysisComposers(), consistencyComposers(), despatchComposers(), documentsComposers(), itemsComposers(), locationExpiryComposers(), movementComposers(), stockComposers(), usersComposers(), verificationComposers()}) {
        all.insert(all.end(), table.begin(), table.end());
    }
    return all;
}

FamilyComposer familyFor(std::string_view reportKey) {
    // Built once, on the first call, then searched in order; a key with no row gives null. The
    // assert stops a debug build at any row that has no composer.
    static const std::vector<Composer> all = allComposers();
    for (const Composer& c : all) {
        assert(c.compose);
        if (c.reportKey == reportKey) return c.compose;
    }
    return nullptr;
}

}  // namespace quarnel::requests

#pragma once
// The item fetch as a plain function: from the report being prepared, its
// criteria, the fetch column and the typed text to the one statement that
// finds the items whose column contains the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace quarnel::fetch {

struct FetchRequest {
    std::string reportKey;        // the report window's strnodesel
    std::int16_t godownId = 0;    // the run context's godown
    int categoryIndex = -1;       // list index of cboBinCategory; -1: no category chosen
    std::int32_t categoryId = 0;  // item data of the chosen category
    DateTime binCardFrom;         // dtpBinCardFrom
    DateTime binCardTo;           // dtpBinCardTo
    std::string fetchColumn;      // a cboFetch entry, or a column name as it stands
    std::string text;             // the trimmed text of txtFetch, as the user gave it
};

// The column a cboFetch entry fetches on ("ItemCode" -> "a.itemcode", ...);
// any other value is returned as it stands.
std::string fetchColumnName(const std::string& entry);

// Every apostrophe doubled, so the text stays one string literal.
std::string doubleApostrophes(std::string_view text);

// "<column> like '%<text>%'": the column contains the text. The text is
// matched as it stands: apostrophes are doubled, and the pattern characters
// % _ [ are escaped (with an escape clause added only then).
std::string containsCondition(const std::string& column, std::string_view text);

// The fetch statement for the report key, or nothing for a report that has no
// fetch of its own (the window then runs its previous statement again).
std::optional<std::string> composeFetchStatement(const FetchRequest& request);

}  // namespace quarnel::fetch

#pragma once
// The transaction list: the statement that lists one kind of document of the
// godown within a date range, from the kind's catalogue row, and the width the
// list view's columns start from (the window fills the view).
#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"

namespace quarnel::transactions {

// True for the eleven report keys whose reports print one listed document.
bool isTransactionKind(std::string_view key);

// The kind's list statement (dates written "yyyy/mmm/dd", the godown as a
// plain number); nothing for a key that is not a transaction kind.
std::optional<std::string> listStatement(std::string_view key, const DateTime& from, const DateTime& to,
                                         int godownId);

// Width of a new list column, in twips: what a Qt header section is by
// default (100 pixels at 15 twips a pixel). Every column width derives from it.
inline constexpr int kDefaultColumnWidth = 1500;

}  // namespace quarnel::transactions

/*
 * Builds a transaction kind's list statement from the pieces of its catalogue row. A key counts as
 * a transaction kind only when its row exists and has list pieces, so an unknown key and a row
 * with an empty list both give nullopt. Pieces are joined in their stored order: text verbatim,
 * dates in kListStatement form and the godown as a decimal number.
 */
#include "transactions/transaction_list.h"

#include "catalogue/report_row.h"
#include "common/date_format.h"

namespace quarnel::transactions {
namespace {

std::span<const catalogue::StatementPiece> listOf(std::string_view key) {
    const catalogue::ReportRow* row = catalogue::rowFor(key);
    return row ? row->listStatement : std::span<const catalogue::StatementPiece>{};
}

}  // namespace

bool isTransactionKind(std::string_view key) { return !listOf(key).empty(); }

std::optional<std::string> listStatement(std::string_view key, const DateTime& from, const DateTime& to,
                                         int godownId) {
    const auto pieces = listOf(key);
    if (pieces.empty()) return std::nullopt;
    std::string out;
    for (const catalogue::StatementPiece& p : pieces) {
        switch (p.slot) {
            case catalogue::Slot::Text: out += p.text; break;
            case catalogue::Slot::From: out += datefmt::format(from, datefmt::kListStatement); break;
            case catalogue::Slot::To: out += datefmt::format(to, datefmt::kListStatement); break;
            case catalogue::Slot::Godown: out += std::to_string(godownId); break;
        }
    }
    return out;
}

}  // namespace quarnel::transactions

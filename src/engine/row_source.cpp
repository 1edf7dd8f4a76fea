/*
 * Opens the query as a forward-only recordset and reads rows by number through RowCursor, which
 * reopens the source to move back.
 */
#include "engine/row_source.h"

namespace quarnel::engine {

std::unique_ptr<db::Recordset> QueryRowSource::open() const {
    return connection_->execute(query_.sql, db::CursorType::ForwardOnly, query_.params);
}

std::vector<std::string> columnNamesOf(const db::Recordset& rs) {
    std::vector<std::string> names;
    for (int i = 0; i < rs.fieldCount(); ++i) names.push_back(rs.fieldName(i));
    return names;
}

// A row before the current position reopens the query from row 0; only the cursor's slots are
// written, other fields keep earlier values.
bool RowCursor::read(long n, Row& out) {
    if (!rs_ || n < at_) {
        rs_ = source_.open();
        at_ = 0;
    }
    while (at_ < n) {
        if (rs_->eof()) return false;
        rs_->moveNext();
        ++at_;
    }
    if (rs_->eof()) return false;
    out.resize(static_cast<std::size_t>(rs_->fieldCount()));
    for (int slot : slots_) out[slot] = rs_->field(slot);
    return true;
}

}  // namespace quarnel::engine

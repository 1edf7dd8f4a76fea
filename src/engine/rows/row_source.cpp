/*
 * Supplies a report's rows. RowSource keeps run notes without duplicates under a mutex and logs
 * each new one through the fault recorder. QueryRowSource runs its SQL with a forward-only cursor,
 * and HoldingRecordset wraps that recordset so it keeps the connection it came from. RowCursor
 * reads rows by number: it runs the data set again to go back and skips to go forward. It copies
 * only its chosen slots, with text repaired to valid UTF-8, and can pass rows to KeptRows in
 * order.
 */
#include "engine/rows/row_source.h"

#include <algorithm>

#include "common/text.h"
#include "engine/definitions/engine_errors.h"
#include "engine/rows/kept_rows.h"
#include "logs/fault_recorder.h"

namespace quarnel::engine {

namespace {

// Text that reaches a page or a file is always well-formed UTF-8: a database
// may hand back any bytes in a text column.
db::Value wellFormed(db::Value value, const RowSource& source) {
    // Only text values are checked; other types are returned unchanged.
    if (value.type() != db::Value::Type::Text) return value;
    std::string text = value.toText();
    if (isValidUtf8(text)) return value;
    // noteOnce drops repeats, so however many values are repaired, the note is logged once per
    // source.
    source.noteOnce("The report holds text that is not valid UTF-8; the bad bytes are shown as \xEF\xBF\xBD.");
    return db::Value(repairUtf8(text));
}

}  // namespace

void RowSource::noteOnce(const std::string& note) const {
    {
        std::lock_guard lock(notesMutex_);
        if (std::find(notes_.begin(), notes_.end(), note) != notes_.end()) return;
        notes_.push_back(note);
    }
    try {
        // Logging happens after the lock is released.
        suite::FaultRecorder().ErrorTrack("Report engine", "", "noteOnce", 0, kEngineSource, note, "", true);
    } catch (const std::exception&) {
        // A note that cannot be logged must not stop the report; notes() still has it.
    }
}

std::vector<std::string> RowSource::notes() const {
    std::lock_guard lock(notesMutex_);
    // A copy is taken under the lock, so callers can read it while other threads add notes.
    return notes_;
}

std::unique_ptr<db::Recordset> QueryRowSource::open() const {
    return connection_->execute(query_.sql, db::CursorType::ForwardOnly, query_.params);
}

namespace {

class HoldingRecordset final : public db::Recordset {
public:
    HoldingRecordset(db::ConnectionPtr connection, std::unique_ptr<db::Recordset> rs)
        : connection_(std::move(connection)), rs_(std::move(rs)) {}
    bool eof() const override { return rs_->eof(); }
    void moveNext() override { rs_->moveNext(); }
    int fieldCount() const override { return rs_->fieldCount(); }
    std::string fieldName(int index) const override { return rs_->fieldName(index); }
    const db::Value& field(int index) const override { return rs_->field(index); }
    const db::Value& field(std::string_view name) const override { return rs_->field(name); }
    long recordCount() const override { return rs_->recordCount(); }
    void close() override { rs_->close(); }
    bool isOpen() const override { return rs_->isOpen(); }

private:
    // Members are destroyed in reverse order of declaration, so rs_ is released before
    // connection_.
    db::ConnectionPtr connection_;  // declared first: the recordset goes before its connection
    std::unique_ptr<db::Recordset> rs_;
};

}  // namespace

std::unique_ptr<db::Recordset> QueryRowSource::openHolding() const {
    return std::make_unique<HoldingRecordset>(connection_, open());
}

std::vector<std::string> columnNamesOf(const db::Recordset& rs) {
    std::vector<std::string> names;
    for (int i = 0; i < rs.fieldCount(); ++i) names.push_back(rs.fieldName(i));
    return names;
}

bool RowCursor::read(long n, Row& out) {
    // A forward-only cursor cannot go back, so asking for a row before the current one runs the
    // data set again from row 0.
    if (!rs_ || n < at_) {
        rs_ = source_.open();
        at_ = 0;
    }
    if (at_ < n) {
        // After skip, the recordset stands on row n, or at eof if the data set has fewer rows.
        rs_->skip(n - at_);
        at_ = n;
    }
    if (rs_->eof()) return false;
    out.resize(static_cast<std::size_t>(rs_->fieldCount()));
    for (int slot : slots_) out[slot] = wellFormed(rs_->field(slot), source_);
    // A row is kept only when it is the next one not yet kept. After rows 0–9 are kept, reading 10
    // keeps it, but a jump from 10 to 12 keeps nothing more until row 11 is read.
    if (kept_ && n == keptCount_) {
        kept_->add(out);
        ++keptCount_;
    }
    return true;
}

}  // namespace quarnel::engine

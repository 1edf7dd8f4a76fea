/*
 * Hands a fetch's open recordset to the grid in batches, each field as shown text, and closes it
 * as soon as its end is reached.
 */
#include "fetch/fetched_rows.h"

#include <cassert>

#include "db/shown_text.h"

namespace quarnel::fetch {

FetchedRows::FetchedRows(db::ConnectionPtr connection, std::unique_ptr<db::Recordset> records)
    : connection_(std::move(connection)), records_(std::move(records)) {
    assert(records_ && records_->isOpen());
    fields_ = records_->fieldCount();
    // An empty result is let go at once, so every readRows call returns 0.
    if (records_->eof()) close();
}

FetchedRows::~FetchedRows() {
    try {
        close();
    } catch (...) {
        // Letting go of a statement that is read no further cannot fail the window.
    }
}

void FetchedRows::close() {
    if (records_) records_->close();
    records_.reset();
}

int FetchedRows::readRows(int count, std::vector<std::string>& cells) {
    int got = 0;
    // The loop ends early once close() resets records_, so got may fall below count; cells grows
    // by fields_ for each row read.
    for (; got < count && records_; ++got) {
        for (int f = 0; f < fields_; ++f) cells.push_back(db::shownText(records_->field(f)));
        records_->moveNext();
        if (records_->eof()) close();
    }
    return got;
}

}  // namespace quarnel::fetch

#pragma once
// The rows of a fetch, read from its open recordset as the grid wants them,
// each field as the grid shows it.
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "forms/grid_row_source.h"

namespace quarnel::fetch {

class FetchedRows final : public forms::GridRowSource {
public:
    // records: positioned on its first row, or at its end.
    FetchedRows(db::ConnectionPtr connection, std::unique_ptr<db::Recordset> records);
    ~FetchedRows() override;
    FetchedRows(const FetchedRows&) = delete;
    FetchedRows& operator=(const FetchedRows&) = delete;

    int fieldCount() const { return fields_; }
    // The statement is let go as soon as its last row is read.
    int readRows(int count, std::vector<std::string>& cells) override;

private:
    void close();

    db::ConnectionPtr connection_;  // declared first: the recordset goes before its connection
    std::unique_ptr<db::Recordset> records_;
    int fields_ = 0;
};

}  // namespace quarnel::fetch

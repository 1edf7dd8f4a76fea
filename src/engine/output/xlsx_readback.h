#pragma once
// Reads a written workbook's worksheets back out of its zip container. The
// spreadsheet library does not see every failed write (its temporary files
// are written unchecked), so a workbook counts as written only when each
// sheet reads back whole.
#include <functional>
#include <string>
#include <string_view>

namespace quarnel::engine {

// Hands the uncompressed XML of every entry under xl/worksheets/ to fn in
// pieces, in order. Returns "" when every sheet inflates to its end and its
// checksum, else the reason it does not (a truncated or damaged file).
std::string readWorksheets(const std::string& path,
                           const std::function<void(const std::string& entry, std::string_view piece)>& fn);

// "" when the workbook is complete: every worksheet reads back and ends
// with its closing tag.
std::string checkWorkbook(const std::string& path);

}  // namespace quarnel::engine

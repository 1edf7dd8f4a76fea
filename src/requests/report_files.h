#pragma once
// Which report definition file a report constant runs, in which folder, and
// what must be chosen before it runs: the report's catalogue row, read for
// its file. The own folder is the component folder; the sibling folder is the
// component folder in upper case with INVENTORY replaced by VELDA (the
// suite's other module keeps those report files).
#include <string>
#include <string_view>

#include "catalogue/report_row.h"

namespace quarnel::requests {

using catalogue::LaunchCheck;
using catalogue::ReportFolder;
using ReportFile = catalogue::ReportRow;

// The row of a report constant (compared exactly); null for a key with no
// report file (no row, a heading or a key only the item lookup names).
const ReportFile* reportFileFor(std::string_view key);

// The "Itemstock" file for the values of chkExpWise, chkLocWise and chkopen
// (first checked one wins).
std::string_view itemstockFile(int expiryWise, int locationWise, int opening);

// The file a row runs: its own, or the one its options pick.
std::string_view relativeFileOf(const ReportFile& row, int expiryWise, int locationWise, int opening);

// Upper case, then every "INVENTORY" replaced by "VELDA".
std::string siblingFolder(std::string_view componentFolder);

// Folder + relative path as composed text (the separators stay as written);
// the empty text for no row.
std::string composeReportPath(const ReportFile* row, std::string_view componentFolder,
                              std::string_view relativePath);

}  // namespace quarnel::requests

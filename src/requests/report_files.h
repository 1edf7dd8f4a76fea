#pragma once
// Which report definition file a report constant runs, in which folder, and
// what must be chosen before it runs. The own folder is the component folder;
// the sibling folder is the component folder in upper case with INVENTORY
// replaced by VELDA (the suite's other module keeps those report files).
#include <string>
#include <string_view>

namespace quarnel::requests {

enum class ReportFolder { Own, Sibling };
enum class LaunchCheck { None, CategoryOrItem, Godown, TransactionCount };

struct ReportFile {
    std::string_view key;
    LaunchCheck check;
    ReportFolder folder;
    std::string_view relativePath;  // "" for "Itemstock": the stock variants choose it
};

// The row of a report constant (compared exactly, first match); null for a
// key with no report file.
const ReportFile* reportFileFor(std::string_view key);

// The "Itemstock" file for the values of chkExpWise, chkLocWise and chkopen
// (first checked one wins).
std::string_view itemstockFile(int expiryWise, int locationWise, int opening);

// Upper case, then every "INVENTORY" replaced by "VELDA".
std::string siblingFolder(std::string_view componentFolder);

// Folder + relative path as composed text (the separators stay as written);
// the empty text for no row.
std::string composeReportPath(const ReportFile* row, std::string_view componentFolder,
                              std::string_view relativePath);

}  // namespace quarnel::requests

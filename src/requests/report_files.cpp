#include "requests/report_files.h"

#include "common/text.h"

namespace quarnel::requests {

const ReportFile* reportFileFor(std::string_view key) {
    const catalogue::ReportRow* row = catalogue::rowFor(key);
    return row && row->kind == catalogue::RowKind::Report ? row : nullptr;
}

std::string_view itemstockFile(int expiryWise, int locationWise, int opening) {
    return catalogue::stockVariantFile(expiryWise, locationWise, opening);
}

std::string_view relativeFileOf(const ReportFile& row, int expiryWise, int locationWise, int opening) {
    if (row.fileRule == catalogue::FileRule::StockVariant) return itemstockFile(expiryWise, locationWise, opening);
    return row.relativePath;
}

std::string siblingFolder(std::string_view componentFolder) {
    return replaceAll(toUpperAscii(componentFolder), "INVENTORY", "VELDA");
}

std::string composeReportPath(const ReportFile* row, std::string_view componentFolder,
                              std::string_view relativePath) {
    if (!row) return {};
    const std::string folder =
        row->folder == ReportFolder::Sibling ? siblingFolder(componentFolder) : std::string(componentFolder);
    return folder + std::string(relativePath);
}

}  // namespace quarnel::requests

#pragma once
// Report files on this platform. A composed report path keeps the text the
// report table writes (folder + "\Reports\..."); the report definition files
// were named on a platform where "\" separates folders and names are matched
// without regard to case, so resolving a path does the same.
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::contract {

// The component folder: the setting componentFolder, else the default below.
std::string componentFolder();

// share/quarnel/reports/Inventory of the installation the running code
// belongs to (see installedDataDir()),
// else <source dir>/reports/Inventory when the source tree is present, else
// the install location the build was configured for. The sibling rule turns
// it into .../REPORTS/VELDA, which resolves to reports/VELDA.
std::string defaultComponentFolder();

// The file a composed path names: "\" and "/" both separate, every component
// is matched without regard to case (an exact match first). None when a
// component is missing or the path names no regular file.
std::optional<std::string> resolveReportPath(std::string_view composed);

}  // namespace quarnel::contract

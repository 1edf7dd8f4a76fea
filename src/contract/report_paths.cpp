/*
 * Finds the component folder and turns a composed report path into an actual file on a
 * case-sensitive file system. The folder comes from the settings, else from installed data, then
 * the source tree, then the configured install directory. resolveReportPath walks the composed
 * path one component at a time, asking childNamed for each entry, and gives up as soon as one is
 * absent.
 */
#include "contract/report_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/install_paths.h"
#include "common/settings.h"
#include "common/text.h"

namespace quarnel::contract {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOwnReports = "reports/Inventory";

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The entry of `dir` named `name`, exactly or else without regard to case
// (the first in name order, so the choice does not depend on the file system).
std::optional<fs::path> childNamed(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // The exact name is tried first, so the common case needs no directory scan.
    if (fs::exists(dir / name, ec)) return dir / name;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalsIgnoringCase(entry, name)) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    // min_element takes the smallest name in byte order, so "Report.rpt" wins over "report.rpt"
    // because uppercase letters sort first.
    return dir / *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string defaultComponentFolder() {
    if (const std::string data = installedDataDir(); !data.empty()) {
        const fs::path installed = fs::path(data) / kOwnReports;
        if (isDirectory(installed)) return installed.string();
    }
    const fs::path source = fs::path(QUARNEL_SOURCE_DIR) / kOwnReports;
    if (isDirectory(source)) return source.string();
    // This path is returned even when the folder does not exist, so callers always get a path.
    return (fs::path(QUARNEL_INSTALL_DATADIR) / kOwnReports).string();
}

std::string componentFolder() {
    const std::string& configured = settings().componentFolder;
    return configured.empty() ? defaultComponentFolder() : configured;
}

std::optional<std::string> resolveReportPath(std::string_view composed) {
    if (composed.empty()) return std::nullopt;
    const bool absolute = composed.front() == '/' || composed.front() == '\\';
    // A leading separator starts the walk at the root; anything else is taken relative to the
    // working directory. For example, "\Reports\x.rpt" starts from "/".
    fs::path current = absolute ? fs::path("/") : fs::current_path();
    std::size_t pos = 0;
    while (pos <= composed.size()) {
        const std::size_t next = composed.find_first_of("/\\", pos);
        const std::string part(composed.substr(pos, next == std::string_view::npos ? next : next - pos));
        // With no further separator, pos moves past the end, so the loop stops after the last
        // component.
        pos = next == std::string_view::npos ? composed.size() + 1 : next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." climbs without matching anything, so "a/../b" looks for b in the starting
            // folder.
            current = current.parent_path();
            continue;
        }
        if (!isDirectory(current)) return std::nullopt;
        auto child = childNamed(current, part);
        if (!child) return std::nullopt;
        current = *child;
    }
    std::error_code ec;
    if (!fs::is_regular_file(current, ec)) return std::nullopt;
    return current.string();
}

}  // namespace quarnel::contract

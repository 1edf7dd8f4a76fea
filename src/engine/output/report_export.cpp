/*
 * Keeps one process-wide table from file extension to exporter, seeded with the built-in formats,
 * and exports a report by looking up the path's extension. The chosen exporter writes into an
 * AtomicFile, which is committed once the exporter has returned. Registration and lookup both pass
 * the extension through foldName, so they compare it the same way.
 */
#include "engine/output/report_export.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>

#include "common/error.h"
#include "engine/output/atomic_file.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/names.h"

namespace quarnel::engine {

namespace {

std::map<std::string, Exporter>& registry() {
    static std::map<std::string, Exporter> exporters{
        {"csv", exportCsv}, {"xlsx", exportXlsx}, {"html", exportHtml}, {"htm", exportHtml}, {"pdf", exportPdf}};
    return exporters;
}

}  // namespace

void registerExporter(const std::string& extension, Exporter exporter) {
    // insert_or_assign lets a later registration replace an exporter already held for the same
    // extension, a built-in one included.
    registry().insert_or_assign(foldName(extension), std::move(exporter));
}

std::vector<std::string> exportExtensions() {
    std::vector<std::string> out;
    for (const auto& [ext, fn] : registry()) out.push_back(ext);
    return out;
}

const Exporter& exporterFor(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // extension() keeps the leading dot (".pdf"), and the table's keys are stored without it.
    if (!ext.empty()) ext.erase(0, 1);
    auto it = registry().find(foldName(ext));
    if (it == registry().end()) {
        std::string known;
        for (const auto& e : exportExtensions()) known += (known.empty() ? "." : ", .") + e;
        throw QuarnelError(errnum::InvalidProcedureCall, kExportSource,
                           fmt::format("The report cannot be exported to '{}': use a file ending in {}", path, known));
    }
    return it->second;
}

void exportReport(ReportDocument& document, const std::string& path) {
    const Exporter& exporter = exporterFor(path);
    AtomicFile file(path);
    exporter(document, file);
    // commit is reached only when the exporter returned without throwing.
    file.commit();
}

}  // namespace quarnel::engine

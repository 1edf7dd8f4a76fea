#include "engine/engine.h"

#include "common/error.h"
#include "engine/data_set_query.h"
#include "engine/engine_errors.h"
#include "engine/parameter_fields.h"
#include "engine/row_source.h"
#include "engine/selection_formula.h"
#include "contract/report_paths.h"

namespace quarnel::engine {

void Engine::logOnServer(const std::string& /*driver*/, const std::string& dataSource, const std::string& database,
                         const std::string& user, const std::string& password) {
    connection_.reset();  // a failed log-on must not leave an earlier data source in use
    auto connection = std::make_shared<db::Connection>();
    connection->open("DSN=" + dataSource + ";DATABASE=" + database + ";UID=" + user + ";PWD=" + password);
    connection_ = std::move(connection);
}

void Engine::discardSavedData() {
    document_.reset();
    records_ = -1;
}

void Engine::setPreviewSwitch(contract::PreviewSwitch which, bool on) {
    const auto i = static_cast<std::size_t>(which);
    if (i < switches_.size()) switches_[i] = on;
}

std::string Engine::parameterField(int slot) const {
    auto it = fields_.find(slot);
    return it == fields_.end() ? std::string() : it->second;
}

void Engine::run() {
    records_ = -1;
    document_.reset();
    if (!connection_) {
        throw QuarnelError(errnum::EngineError, kEngineSource, "The report engine has not logged on to a data source");
    }
    const auto path = contract::resolveReportPath(reportFile_);
    if (!path) throw QuarnelError(kInvalidFileNameNumber, kEngineSource, kInvalidFileName);

    ReportDefinition def = loadDefinition(*path);
    ParameterSet params = resolveParameters(def, fields_);
    const SqlFragment selection = translateSelectionFormula(formula_, def.fields);
    auto source = std::make_shared<QueryRowSource>(connection_, buildDataSetQuery(def, params, selection));
    auto document = ReportDocument::build(std::move(def), std::move(params), std::move(source), DateTime::today());

    records_ = document->recordCount();
    document_ = document;
    if (sink_) sink_->showPreview({title_, windowState_ == contract::kWindowMaximized, switches_, document});
}

}  // namespace quarnel::engine

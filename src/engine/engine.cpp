/*
 * Keeps the connection, the formula, the parameter fields and the preview switches that earlier
 * calls set, and run() turns them into a ReportDocument. run() needs logOnServer to have succeeded
 * first. It then loads the definition, resolves the parameters, puts the selection description in
 * the header, translates the formula and builds the query. With a sink that shows pages as they
 * are laid out, the document starts from a first-page query while the full count reads on a second
 * connection; otherwise it is built in full. The accessors read the last document and give -1
 * where a count is not known.
 */
#include "engine/engine.h"

#include "common/error.h"
#include "engine/definitions/data_set_query.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/rows/row_source.h"
#include "engine/definitions/selection_formula.h"
#include "engine/definitions/selection_text.h"
#include "contract/report_paths.h"

namespace quarnel::engine {

void Engine::logOnServer(const std::string& /*driver*/, const std::string& dataSource, const std::string& database,
                         const std::string& user, const std::string& password) {
    connection_.reset();  // a failed log-on must not leave an earlier data source in use
    auto connection = std::make_shared<db::Connection>();
    connection->open("DSN=" + dataSource + ";DATABASE=" + database + ";UID=" + user + ";PWD=" + password);
    // connection_ is set only after open returns, so a throwing open leaves it empty, and run()
    // then refuses to start.
    connection_ = std::move(connection);
}

void Engine::discardSavedData() {
    document_.reset();
    // -1 marks the record count as unknown.
    records_ = -1;
}

void Engine::setPreviewSwitch(contract::PreviewSwitch which, bool on) {
    const auto i = static_cast<std::size_t>(which);
    // An index beyond the switch array is ignored.
    if (i < switches_.size()) switches_[i] = on;
}

std::string Engine::parameterField(int slot) const {
    auto it = fields_.find(slot);
    return it == fields_.end() ? std::string() : it->second;
}

// With no document, this gives records_, which is -1 after run or discard until a build finishes.
// A stopped document gives -1, a document still counting gives the rows so far, and a failed full
// count gives -1.
long Engine::recordsPrinted() const {
    if (!document_ || document_->stopped()) return document_ ? -1 : records_;
    if (document_->counting()) return document_->rowsSoFar();
    try {
        return document_->recordCount();
    } catch (const QuarnelError&) {
        return -1;  // the count failed behind the preview, which says so
    }
}

int Engine::pagesPrinted() const {
    if (!document_) return -1;
    // While counting, after a stop, or when the full page count fails, the pages laid out so far
    // are reported.
    if (document_->counting() || document_->stopped()) return document_->pagesSoFar();
    try {
        return document_->pageCount();
    } catch (const QuarnelError&) {
        return document_->pagesSoFar();
    }
}

RunOutcome Engine::outcome() const {
    // A stop that reaches the document after run has returned takes precedence over the stored
    // outcome.
    if (document_ && document_->stopped()) return RunOutcome::Stopped;
    return outcome_;
}

void Engine::run() {
    // State is cleared first, so a throw anywhere below leaves no document and the outcome Failed.
    records_ = -1;
    document_.reset();
    outcome_ = RunOutcome::Failed;
    if (!connection_) {
        throw QuarnelError(errnum::EngineError, kEngineSource, "The report engine has not logged on to a data source");
    }
    const auto path = contract::resolveReportPath(reportFile_);
    if (!path) throw QuarnelError(kInvalidFileNameNumber, kEngineSource, kInvalidFileName);

    ReportDefinition def = loadDefinition(*path);
    ParameterSet params = resolveParameters(def, fields_);
    def.header.selection = describeSelection(formula_, def, params, [this](const std::string& sql, const db::Value& value) {
        // Runs the names statement with the value bound and takes the first column of the first
        // row; no row gives the empty text, and the value prints as it is.
        auto rs = connection_->execute(sql, db::CursorType::ForwardOnly, {value});
        return rs->eof() ? std::string() : rs->field(0).toText();
    });
    const SqlFragment selection = translateSelectionFormula(formula_, def.fields);
    const SqlFragment query = buildDataSetQuery(def, params, selection);
    auto source = std::make_shared<QueryRowSource>(connection_, query);
    auto control = control_ ? control_ : std::make_shared<RunControl>();

    std::shared_ptr<ReportDocument> document;
    try {
        if (sink_ && sink_->showsPagesAsLaidOut()) {
            auto firstPage = std::make_shared<QueryRowSource>(
                connection_, buildFirstPageQuery(def, params, selection, ReportDocument::firstPageRows(def)));
            // The count reads on a connection of its own, beside the pages the user asks for.
            auto opener = [connectionString = connection_->connectionString(), query, control] {
                auto connection = std::make_shared<db::Connection>();
                connection->open(connectionString);
                control->addInterrupter(connection->interrupter());
                control->check();
                return QueryRowSource(connection, query).openHolding();
            };
            // The first page is read on the report's own connection: a stop must reach that statement too.
            control->addInterrupter(connection_->interrupter());
            sink_->whileReading(
                [&] {
                    control->check();
                    document = ReportDocument::start(std::move(def), std::move(params), std::move(source),
                                                     std::move(firstPage), std::move(opener), DateTime::today(), control);
                },
                *control);
        } else {
            // Every row is read here, and again when the pages print: a stop
            // must reach the statement even before its first row.
            control->addInterrupter(connection_->interrupter());
            control->check();
            document = ReportDocument::build(std::move(def), std::move(params), std::move(source), DateTime::today(), control);
        }
    } catch (const QuarnelError& e) {
        // Only an error that a stop caused becomes Stopped; any other error propagates and leaves
        // the outcome Failed.
        if (!endedByStop(e, control.get())) throw;
        outcome_ = RunOutcome::Stopped;
        return;
    }

    // While counting, records_ is -1, so the outcome is Completed rather than Empty. A full build
    // with no rows gives 0, and the outcome Empty.
    records_ = document->counting() ? -1 : document->recordCount();
    outcome_ = records_ == 0 ? RunOutcome::Empty : RunOutcome::Completed;  // a first page with rows is never empty
    document_ = document;
    // The preview gets the title, whether the window opens maximized, the switches and the
    // document, which document_ also keeps for the accessors above.
    if (sink_) sink_->showPreview({title_, windowState_ == contract::kWindowMaximized, switches_, document});
}

}  // namespace quarnel::engine

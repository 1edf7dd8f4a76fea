/*
 * Reads a job's delivery keys into a DeliveryPlan, checks the plan before the report runs, and
 * after the run prints and mails the report, recording each attempt in the delivery audit. The
 * expected order is readDeliveryKey for each key, then checkDeliveryPlan, then DeliveryFiles, then
 * the run, then deliver. DeliveryFiles adds paths in a private temporary folder for a PDF or HTML
 * page that the delivery needs but the job does not write. deliver finds files in the run's
 * written list by extension, and the mail attaches only the job's own outputs.
 */
#include "app/quarnel/delivery_plan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "common/error.h"
#include "common/settings.h"
#include "common/text.h"
#include "component/headless_window.h"
#include "delivery/delivery_error.h"
#include "delivery/mail_address.h"
#include "delivery/mail_message.h"
#include "delivery/print_queue.h"
#include "delivery/smtp_send.h"
#include "engine/run/report_document.h"
#include "suite/delivery_audit.h"

namespace quarnel::app {

namespace {

namespace fs = std::filesystem;
using Fail = std::function<void(const std::string&)>;

// A value that is not a string goes to fail; the empty result is reached only if fail returns.
std::string text(const toml::node& node, const std::string& what, const Fail& fail) {
    if (const auto* s = node.as_string()) return s->get();
    fail(what + " wants a text");
    return {};
}

// A single string becomes a one-item list, so `to = "a@b"` and `to = ["a@b"]` read the same. Each
// item of an array must itself be a string.
std::vector<std::string> texts(const toml::node& node, const std::string& what, const Fail& fail) {
    if (const auto* one = node.as_string()) return {one->get()};
    std::vector<std::string> out;
    if (const auto* list = node.as_array()) {
        for (const auto& item : *list) out.push_back(text(item, what, fail));
        return out;
    }
    fail(what + " wants a text or a list of texts");
    return out;
}

bool flag(const toml::node& node, const std::string& what, const Fail& fail) {
    if (const auto* b = node.as_boolean()) return b->get();
    fail(what + " wants true or false");
    return false;
}

// Keys may come in any order and none repeats a check. A key outside to, cc, subject, body and
// inline fails. subject and body may be left out and stay empty.
MailPlan readMail(const toml::node& node, const Fail& fail) {
    const auto* table = node.as_table();
    if (!table) fail("mail wants a table: mail = { to = [\"...\"], subject = \"...\" }");
    MailPlan mail;
    for (const auto& [k, value] : *table) {
        const std::string key(k.str());
        if (key == "to") mail.to = texts(value, "mail.to", fail);
        else if (key == "cc") mail.cc = texts(value, "mail.cc", fail);
        else if (key == "subject") mail.subject = text(value, "mail.subject", fail);
        else if (key == "body") mail.body = text(value, "mail.body", fail);
        else if (key == "inline") mail.inlineHtml = flag(value, "mail.inline", fail);
        else fail("unknown key '" + key + "' in mail");
    }
    // This is checked after the loop so that "to" may stand anywhere in the table. An empty list,
    // `to = []`, fails as well.
    if (mail.to.empty()) fail("mail names no recipient (to = [\"...\"])");
    return mail;
}

// Only the last extension counts, compared without regard to case: "Report.PDF" matches ".pdf",
// and "a.tar.gz" has ".gz".
bool hasExtension(const std::string& file, const char* ext) {
    return equalsIgnoringCase(fs::path(file).extension().string(), ext);
}

// The job's own file of that kind, else the one written for the delivery.
std::string fileOfKind(const std::vector<std::string>& written, const char* ext) {
    // Takes the first match in list order, or empty when none. DeliveryFiles appends its scratch
    // paths after the job's outputs, so a file the job writes wins.
    const auto it = std::find_if(written.begin(), written.end(), [&](const auto& f) { return hasExtension(f, ext); });
    return it == written.end() ? "" : *it;
}

// Every {date} is replaced first, then every {title}. Each search resumes after the inserted
// value, so a title that itself contains "{title}" is not replaced again. A "{date}" inside the
// title also stays as it is.
std::string filled(std::string text, const DateTime& today, const std::string& title) {
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"{date}", today.isoDate()}, {"{title}", title}}) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    }
    return text;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The audit fields shared by print and mail records; each caller adds its own part.
suite::DeliveryRecord recordFor(const DeliveryContext& context, const std::string& title) {
    suite::DeliveryRecord r;
    r.userId = context.userId;
    r.reportKey = context.reportKey;
    r.title = title;
    return r;
}

// Prints the first .pdf in the run's written list, using the page width and height of the report's
// definition. The job id is 0 until the receipt arrives. On failure the record carries the error
// and is written before the rethrow, so each attempt is audited exactly once.
std::string printReport(const DeliveryPlan& plan, const component::ReportRun& run, const DeliveryContext& context) {
    const std::string title = run.document->title();
    const auto& page = run.document->model().def.page;
    delivery::PrintRequest request{plan.printQueue, fileOfKind(run.written, ".pdf"), title, plan.copies,
                                   page.width,      page.height};
    auto record = recordFor(context, title);
    record.print = suite::DeliveryRecord::Print{plan.printQueue, 0, plan.copies};
    try {
        const auto receipt = delivery::printPdf(request);
        record.print->jobId = receipt.jobId;
        suite::appendDeliveryRecord(record);
        return fmt::format("printed on {} as job {}", receipt.queue, receipt.jobId);
    } catch (const QuarnelError& e) {
        record.error = e.description();
        suite::appendDeliveryRecord(record);
        throw;
    }
}

// The title falls back to the report key when there is no document, which can happen when
// mail_when_empty sends a run that found nothing. With no records the body only gets a note,
// separated by a blank line when the body has text, and neither HTML nor attachments are added.
// Otherwise the report is sent either as inline HTML or as attachments. Attachments are the
// context's outputs that were actually written, kept in the outputs' order. Scratch files are not
// among the outputs, so they are never attached.
std::string mailReport(const DeliveryPlan& plan, const component::ReportRun& run, const DeliveryContext& context) {
    const MailPlan& m = *plan.mail;
    const std::string title = run.document ? run.document->title() : context.reportKey;
    const bool empty = run.records <= 0;
    delivery::MailMessage message;
    message.from = settings().mail.sender;
    message.to = m.to;
    message.cc = m.cc;
    message.subject = filled(m.subject.empty() ? "{title} {date}" : m.subject, context.today, title);
    message.body = filled(m.body, context.today, title);
    if (empty) message.body += std::string(message.body.empty() ? "" : "\n\n") + "The report found nothing to print.";
    if (!empty && m.inlineHtml) {
        message.inlineHtml = readWhole(fileOfKind(run.written, ".html"));
    } else if (!empty) {
        for (const auto& file : context.outputs) {
            if (std::find(run.written.begin(), run.written.end(), file) != run.written.end())
                message.attachments.push_back({file, fs::path(file).filename().string()});
        }
    }
    auto record = recordFor(context, title);
    record.mail = suite::DeliveryRecord::Mail{m.to, m.cc, {}, "", ""};
    for (const auto& a : message.attachments) record.mail->attachments.push_back(a.path);
    try {
        const auto receipt = delivery::sendMail(settings().mail, message);
        record.mail->messageId = receipt.messageId;
        record.mail->serverReply = receipt.serverReply;
        suite::appendDeliveryRecord(record);
        return fmt::format("mailed to {} as {}", fmt::join(receipt.recipients, ", "), receipt.messageId);
    } catch (const QuarnelError& e) {
        record.error = e.description();
        suite::appendDeliveryRecord(record);
        throw;
    }
}

}  // namespace

// print must name a queue, and copies must be an integer from 1 to 999. The value is assigned only
// because fail does not return on a bad one.
bool readDeliveryKey(const std::string& key, const toml::node& node, DeliveryPlan& plan, const Fail& fail) {
    if (key == "print") {
        plan.printQueue = text(node, "print", fail);
        if (plan.printQueue.empty()) fail("print names no printer queue");
    } else if (key == "copies") {
        const auto* n = node.as_integer();
        if (!n || n->get() < 1 || n->get() > 999) fail("copies wants a whole number from 1 to 999");
        plan.copies = static_cast<int>(n->get());
    } else if (key == "mail") {
        plan.mail = readMail(node, fail);
    } else if (key == "mail_when_empty") {
        plan.mailWhenEmpty = flag(node, "mail_when_empty", fail);
    } else {
        return false;
    }
    return true;
}

// A plan without mail passes even when mail is not set up. Otherwise each to and cc address is
// checked in turn, and the first bad one is thrown before the mail settings are looked at.
void checkDeliveryPlan(const DeliveryPlan& plan) {
    if (!plan.mail) return;
    for (const auto* list : {&plan.mail->to, &plan.mail->cc}) {
        for (const auto& address : *list) {
            if (auto problem = delivery::addressProblem(address)) {
                throw QuarnelError(delivery::kMailSetupWrong, delivery::kMailSource,
                                   fmt::format("The mail recipient '{}' is no address: {}", address, *problem));
            }
        }
    }
    delivery::checkMailSettings(settings().mail);
}

// Example: a print queue with outputs {"out.csv"} gives all_ = {"out.csv",
// "<tmp>/quarnel-delivery.XXXXXX/report.pdf"}, with mkdtemp filling in the unique suffix. mkdtemp
// rewrites pattern in place, which is why it takes the writable data() buffer and why scratch_
// then holds the real folder name.
DeliveryFiles::DeliveryFiles(const DeliveryPlan& plan, std::vector<std::string> outputs) : all_(std::move(outputs)) {
    std::vector<const char*> needed;
    if (!plan.printQueue.empty() && fileOfKind(all_, ".pdf").empty()) needed.push_back("report.pdf");
    if (plan.mail && plan.mail->inlineHtml && fileOfKind(all_, ".html").empty()) needed.push_back("report.html");
    if (needed.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "quarnel-delivery.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw QuarnelError(errnum::PathNotFound, delivery::kPrintSource,
                           "No private folder can be made in " + fs::temp_directory_path().string() +
                               " for the report to send");
    scratch_ = pattern;
    for (const char* name : needed) all_.push_back((fs::path(scratch_) / name).string());
}

// Removal errors go to an error_code, so the destructor never throws.
DeliveryFiles::~DeliveryFiles() {
    std::error_code ignored;
    if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
}

// Drops files whose parent folder is the scratch folder. When no scratch folder was made, every
// written file is returned.
std::vector<std::string> DeliveryFiles::own(const std::vector<std::string>& written) const {
    std::vector<std::string> out;
    for (const auto& file : written)
        if (scratch_.empty() || fs::path(file).parent_path() != fs::path(scratch_)) out.push_back(file);
    return out;
}

// Printing happens only when a document exists with at least one record. Mail goes out then too,
// or also when mailWhenEmpty is set. Print comes first, so a print failure throws before any mail
// is sent.
std::vector<std::string> deliver(const DeliveryPlan& plan, const component::ReportRun& run,
                                 const DeliveryContext& context) {
    std::vector<std::string> done;
    const bool printed = run.document && run.records > 0;
    if (!plan.printQueue.empty() && printed) done.push_back(printReport(plan, run, context));
    if (plan.mail && (printed || plan.mailWhenEmpty)) done.push_back(mailReport(plan, run, context));
    return done;
}

}  // namespace quarnel::app

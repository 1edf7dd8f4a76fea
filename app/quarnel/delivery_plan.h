#pragma once
// Where a batch job's or a `quarnel run`'s report goes once written: a
// printer queue (`print = "QUEUE"`, `--print QUEUE`) and mail (`mail = {
// to = [...], cc = [...], subject = "Stock {date}", body = "..." }`). Checked
// before the report runs; carried out after it, each delivery recorded in
// the audit of runs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "common/datetime.h"


namespace quarnel::component {
struct ReportRun;
}

namespace quarnel::app {

struct MailPlan {
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;     // {date} and {title} are put in
    std::string body;
    bool inlineHtml = false;  // the report as the mail's HTML body, no files attached
};

struct DeliveryPlan {
    std::string printQueue;  // empty: not printed
    int copies = 1;
    std::optional<MailPlan> mail;
    bool mailWhenEmpty = false;  // a report that found nothing is mailed too (saying so)

    bool any() const { return !printQueue.empty() || mail.has_value(); }
};

// Reads one key of a job (print, copies, mail, mail_when_empty) into the
// plan; false when the key is none of these. `fail` is called with what is
// wrong and must not return.
bool readDeliveryKey(const std::string& key, const toml::node& node, DeliveryPlan& plan,
                     const std::function<void(const std::string&)>& fail);

// What would stop the delivery, said before the report runs: a recipient
// that is no address, mail not set up in the settings. Throws QuarnelError.
void checkDeliveryPlan(const DeliveryPlan& plan);

// The files a run writes for a job: its own, and besides them what the
// delivery needs when the job writes none (a PDF to print, an HTML page to
// mail inline), in a private folder removed when this ends.
class DeliveryFiles {
public:
    DeliveryFiles(const DeliveryPlan& plan, std::vector<std::string> outputs);
    ~DeliveryFiles();
    DeliveryFiles(const DeliveryFiles&) = delete;
    DeliveryFiles& operator=(const DeliveryFiles&) = delete;

    const std::vector<std::string>& all() const { return all_; }
    // Of the files written, the job's own.
    std::vector<std::string> own(const std::vector<std::string>& written) const;

private:
    std::string scratch_;  // empty: none was needed
    std::vector<std::string> all_;
};

struct DeliveryContext {
    int userId = 0;
    std::string reportKey;
    DateTime today;
    std::vector<std::string> outputs;  // the job's own files (attached to the mail)
};

// Prints and mails the run's report as planned and records each in the
// audit; returns what was done, one phrase each ("printed on Q as job 7").
// The first failure is recorded and thrown (the job's files stay written).
std::vector<std::string> deliver(const DeliveryPlan& plan, const component::ReportRun& run,
                                 const DeliveryContext& context);

}  // namespace quarnel::app

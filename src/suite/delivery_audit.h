#pragma once
// Where a run's report went after it was written: the printer queue and the
// job CUPS gave it, or the recipients and the message id of the mail. One
// JSON line each in the audit of runs, beside the run's own record, with
// "kind": "delivery"; `quarnel audit` lists them with the runs.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quarnel::suite {

struct DeliveryRecord {
    int userId = 0;
    std::string reportKey;
    std::string title;
    // Exactly one of the two.
    struct Print {
        std::string queue;
        int jobId = 0;  // 0: none was kept (the job failed)
        int copies = 1;
    };
    struct Mail {
        std::vector<std::string> to;
        std::vector<std::string> cc;
        std::vector<std::string> attachments;
        std::string messageId;
        std::string serverReply;
    };
    std::optional<Print> print;
    std::optional<Mail> mail;
    std::optional<std::string> error;  // the failure's sentence; none: delivered
};

// Appends it to the audit log (auditLogPath()), masked as the runs are.
void appendDeliveryRecord(const DeliveryRecord& record);
void appendDeliveryRecord(const DeliveryRecord& record, const std::string& path);

bool isDeliveryRecord(const nlohmann::json& record);
// One line of a listing: time, user, report, where it went, how it ended.
std::string deliveryRecordSummary(const nlohmann::json& record);

}  // namespace quarnel::suite

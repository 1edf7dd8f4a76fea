/*
 * Writes one audit line per report delivery, by print or by mail, and turns such lines back into a
 * one-line summary. recordJson builds the JSON with each text value passed through scrubSecrets.
 * isDeliveryRecord picks these lines out by their kind, and deliveryRecordSummary, with
 * whereItWent, reads them with defaults for missing keys.
 */
#include "suite/delivery_audit.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "logs/log_file.h"
#include "logs/secret_scrub.h"
#include "suite/run_audit.h"

namespace quarnel::suite {

namespace {

nlohmann::json maskedList(const std::vector<std::string>& texts) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& t : texts) out.push_back(scrubSecrets(t));
    return out;
}

nlohmann::json recordJson(const DeliveryRecord& r) {
    // The time is taken when the line is built, not when the delivery happened, and the outcome
    // follows only from whether error is set.
    nlohmann::json j{{"time", localTimeNow()},
                     {"kind", "delivery"},
                     {"user_id", r.userId},
                     {"report", scrubSecrets(r.reportKey)},
                     {"title", scrubSecrets(r.title)},
                     {"outcome", r.error ? "failed" : "delivered"},
                     {"error", r.error ? nlohmann::json(scrubSecrets(*r.error)) : nlohmann::json(nullptr)}};
    if (r.print) {
        j["print"] = {{"queue", scrubSecrets(r.print->queue)},
                      {"job", r.print->jobId > 0 ? nlohmann::json(r.print->jobId) : nlohmann::json(nullptr)},
                      {"copies", r.print->copies}};
    }
    if (r.mail) {
        j["mail"] = {{"to", maskedList(r.mail->to)},
                     {"cc", maskedList(r.mail->cc)},
                     {"attachments", maskedList(r.mail->attachments)},
                     {"message_id", scrubSecrets(r.mail->messageId)},
                     {"server_reply", scrubSecrets(r.mail->serverReply)}};
    }
    return j;
}

std::vector<std::string> texts(const nlohmann::json& list) {
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& t : list)
            if (t.is_string()) out.push_back(t.get<std::string>());
    return out;
}

std::string whereItWent(const nlohmann::json& r) {
    // Print is checked first, so a line with both print and mail reads as printed.
    if (r.contains("print") && r["print"].is_object()) {
        const auto& p = r["print"];
        const std::string job = p.contains("job") && p["job"].is_number() ? " job " + p["job"].dump() : "";
        // Example: queue "Q1", job 42 and copies 2 give "printed on Q1 job 42 (2 copies)"; a
        // missing copies value counts as 1.
        return fmt::format("printed on {}{} ({} copies)", p.value("queue", std::string()), job, p.value("copies", 1));
    }
    if (r.contains("mail") && r["mail"].is_object()) {
        const auto& m = r["mail"];
        std::vector<std::string> to = texts(m.value("to", nlohmann::json::array()));
        // cc addresses join the same list with a "cc " prefix: to ["a"] and cc ["b"] read "mailed
        // to a, cc b".
        for (const auto& cc : texts(m.value("cc", nlohmann::json::array()))) to.push_back("cc " + cc);
        const std::string id = m.value("message_id", std::string());
        const std::string reply = m.value("server_reply", std::string());
        return fmt::format("mailed to {}{}{}", fmt::join(to, ", "), id.empty() ? "" : "  " + id,
                           reply.empty() ? "" : "  server: " + reply);
    }
    return "delivered nowhere";
}

}  // namespace

void appendDeliveryRecord(const DeliveryRecord& record, const std::string& path) { appendAuditLine(recordJson(record), path); }

void appendDeliveryRecord(const DeliveryRecord& record) { appendDeliveryRecord(record, auditLogPath()); }

bool isDeliveryRecord(const nlohmann::json& record) {
    return record.is_object() && record.value("kind", std::string()) == "delivery";
}

std::string deliveryRecordSummary(const nlohmann::json& r) {
    const std::string error = r.contains("error") && r["error"].is_string() ? r["error"].get<std::string>() : "";
    // user_id is dumped as raw JSON, or "-" when absent; a string error is appended in parentheses
    // after the outcome.
    return fmt::format("{}  user {}  {}  {}  {}{}", r.value("time", std::string()),
                       r.contains("user_id") ? r["user_id"].dump() : "-", r.value("report", std::string()),
                       whereItWent(r), r.value("outcome", std::string()), error.empty() ? "" : " (" + error + ")");
}

}  // namespace quarnel::suite

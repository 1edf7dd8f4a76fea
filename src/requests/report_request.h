#pragma once
// A report request as a family composes it: the steps it sends to the engine
// after the common start (parameter fields by slot, selection formulas, window
// titles), in the order sent, so that a test can read the result without an
// engine and the window can replay it onto one.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/report_engine.h"

namespace quarnel::requests {

struct RequestStep {
    enum class Kind { Field, Formula, Title };
    Kind kind = Kind::Field;
    int slot = 0;  // fields only
    std::string text;
};

class ReportRequest {
public:
    // The window title the common start set (the chosen tree node's text).
    explicit ReportRequest(std::string title = {}) : title_(std::move(title)) {}

    void field(int slot, std::string text);
    // The last text written to the slot in this request, "" when none.
    std::string fieldText(int slot) const;
    void formula(std::string text);
    void setTitle(std::string title);
    void appendTitle(std::string_view tail) { setTitle(title_ + std::string(tail)); }
    const std::string& title() const { return title_; }

    // A family that refuses to run: the message to show, and nothing is run.
    void stopWithMessage(std::string message) { stopMessage_ = std::move(message); }
    const std::optional<std::string>& stopMessage() const { return stopMessage_; }

    // A window effect the "items expiring" request asks for: tick "All".
    bool tickAllCategories = false;
    // What a run that finds nothing says.
    std::string emptyMessage = "No data to Print";

    const std::vector<RequestStep>& steps() const { return steps_; }
    std::map<int, std::string> fields() const;    // last text per slot
    std::optional<std::string> lastFormula() const;

    // Sends the steps to the engine in order.
    void applyTo(contract::ReportEngine& engine) const;

private:
    std::string title_;
    std::vector<RequestStep> steps_;
    std::optional<std::string> stopMessage_;
};

}  // namespace quarnel::requests

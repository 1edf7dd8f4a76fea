/*
 * Records a family's engine calls as ordered steps. field, formula and setTitle append steps;
 * fieldText, fields and lastFormula read them back without an engine; applyTo replays the list in
 * the order it was written.
 */
#include "requests/report_request.h"

namespace quarnel::requests {

void ReportRequest::field(int slot, std::string text) {
    steps_.push_back({RequestStep::Kind::Field, slot, std::move(text)});
}

std::string ReportRequest::fieldText(int slot) const {
    // Searching from the back returns the latest write to the slot: field(3, "a") followed by
    // field(3, "b") gives "b".
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
        if (it->kind == RequestStep::Kind::Field && it->slot == slot) return it->text;
    return {};
}

void ReportRequest::formula(std::string text) { steps_.push_back({RequestStep::Kind::Formula, 0, std::move(text)}); }

void ReportRequest::setTitle(std::string title) {
    // title_ keeps a copy so appendTitle can extend the current title, and the Title step places
    // the title change among the other steps.
    title_ = title;
    steps_.push_back({RequestStep::Kind::Title, 0, std::move(title)});
}

std::map<int, std::string> ReportRequest::fields() const {
    std::map<int, std::string> out;
    for (const auto& s : steps_)
        if (s.kind == RequestStep::Kind::Field) out[s.slot] = s.text;
    return out;
}

std::optional<std::string> ReportRequest::lastFormula() const {
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
        if (it->kind == RequestStep::Kind::Formula) return it->text;
    return std::nullopt;
}

void ReportRequest::applyTo(contract::ReportEngine& engine) const {
    for (const auto& s : steps_) {
        switch (s.kind) {
            case RequestStep::Kind::Field: engine.setParameterField(s.slot, s.text); break;
            case RequestStep::Kind::Formula: engine.setSelectionFormula(s.text); break;
            case RequestStep::Kind::Title: engine.setWindowTitle(s.text); break;
        }
    }
}

}  // namespace quarnel::requests

#pragma once
// Parameter fields as a request sends them ("name;value;flag", a trailing ";"
// allowed) and their values once matched to a definition's declarations.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/definitions/report_definition.h"

namespace quarnel::engine {

struct ParameterFieldText {
    std::string name;
    std::string value;
    std::string flag;
};

// Splits "name;value;flag". One trailing ";" is dropped; the flag is the last
// part when it reads true or false, so a value holding ";" stays whole.
ParameterFieldText splitParameterField(std::string_view text);

// A date as requests write one: 2024/03/05, 2024-03-05, 20240305 or 05/03/2024.
std::optional<DateTime> parseRequestDate(std::string_view text);

// Converts a value as a request writes it to the declared type: integer,
// number (decimal point), date (2024/03/05, 2024-03-05, 20240305 or
// 05/03/2024), id list ("3,7,12" or "3, 7, 12"). Blank text gives null (an
// empty id list; the empty text for a text parameter). Throws QuarnelError
// naming the parameter when the value does not convert.
ParameterValue convertParameterText(const ParameterDecl& decl, std::string_view text);

// The parameter values of one run, found without regard to case.
class ParameterSet {
public:
    void set(const std::string& name, ParameterValue value, std::string display);
    const ParameterValue* find(std::string_view name) const;
    // The value as header texts show it: the text sent, else the default's text.
    std::string display(std::string_view name) const;

private:
    struct Entry {
        ParameterValue value;
        std::string display;
    };
    std::map<std::string, Entry> entries_;
};

// Matches the fields of a request (slot -> text, slots in order; a later slot
// naming the same parameter wins) to the definition: declared names are
// converted, undeclared ones ignored with a debug note, and declarations the
// request does not send take their default.
ParameterSet resolveParameters(const ReportDefinition& def, const std::map<int, std::string>& slots);

}  // namespace quarnel::engine

// Parameter field texts ("name;value;flag") from anywhere: split, converted
// to every declared type and resolved against a definition, each value either
// taken or refused with a QuarnelError naming the parameter.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "common/error.h"
#include "engine/definitions/parameter_fields.h"
#include "engine/definitions/report_definition.h"

using namespace quarnel;
using namespace quarnel::engine;

namespace {

const ReportDefinition& definition() {
    static const ReportDefinition def = parseDefinition(R"toml(
[data]
sql = "SELECT a FROM t WHERE a IN ({?ids}) AND b = {?n} AND c = {?d} AND e = {?x} AND f = {?s}"
[parameters]
ids = { type = "idlist" }
n = { type = "integer" }
d = { type = "date" }
x = { type = "number" }
s = { type = "text" }
[[columns]]
field = "a"
)toml", "fuzz.rpt");
    return def;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParameterFieldText split = splitParameterField(text);
    if (split.name.size() + split.value.size() + split.flag.size() > text.size()) std::abort();  // nothing invented

    for (const auto& decl : definition().parameters) {
        try {
            convertParameterText(decl, split.value);
        } catch (const QuarnelError& e) {
            if (e.description().find(decl.name) == std::string::npos) std::abort();  // names the parameter
        }
    }
    // Every line one slot, as a request sends several.
    std::map<int, std::string> slots;
    int slot = 0;
    for (std::size_t at = 0; at <= text.size() && slot < 16;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        slots[slot++] = std::string(text.substr(at, end - at));
        at = end + 1;
    }
    try {
        resolveParameters(definition(), slots);
    } catch (const QuarnelError&) {
    }
    return 0;
}

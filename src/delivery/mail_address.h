#pragma once
// Mail addresses as a job names them ("purchasing@example.com"), checked
// before a report runs, so a typing mistake stops the job at once instead
// of after the run, at the server.
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::delivery {

// Why the text is no address we send to, or nothing when it is one: a
// local part and a domain of letters, digits, dots and hyphens, no blanks,
// no brackets, no quotes and no control characters (nothing that could
// end an SMTP command or add a header).
std::optional<std::string> addressProblem(std::string_view address);

}  // namespace quarnel::delivery

#pragma once
// The errors of sending a run's report onward: to a printer queue or by mail.
// Each names where it was going and the other side's own reason.
#include <string>

#include "common/error.h"

namespace quarnel::delivery {

inline constexpr long kPrintFailed = 20600;
inline constexpr long kMailFailed = 20601;
inline constexpr long kMailSetupWrong = 20602;
inline constexpr const char* kPrintSource = "Printing";
inline constexpr const char* kMailSource = "Mail";

// The error with secrets (the database's or the mail log-on's password)
// taken out of its description, for a server may echo what it was sent.
QuarnelError deliveryError(long number, const char* source, const std::string& description);

}  // namespace quarnel::delivery

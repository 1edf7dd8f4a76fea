#pragma once
// The run context: who is working where and on which business day, set by
// clsQuarnel::Show and read by every window and procedure. Each object has
// its own (entry/session.h); runContext() is the calling thread's.
#include <cstdint>
#include <string>

#include "common/datetime.h"
#include "db/connection.h"

namespace quarnel {

namespace forms {
class Form;
}
namespace suite {
class FormPainter;
}

struct RunContext {
    std::int16_t companyId = 0;
    std::int16_t userId = 0;
    std::int16_t godownId = 0;
    DateTime processDate;
    std::string msgBoxTitle;
    db::ConnectionPtr connection;

    // Set by the report window's load.
    bool packageAlias = false;
    std::string aliasText1;  // in place of "Shop"
    std::string aliasText2;  // in place of "Godown"
    suite::FormPainter* formPainter = nullptr;  // owned by the session, made by the window's load
};

// The context of the object bound to the calling thread (entry/session.h).
RunContext& runContext();

// Range check of a 32-bit value into the context's 16-bit ids: overflow (6).
std::int16_t toInt16Checked(std::int32_t value, const char* what);

}  // namespace quarnel

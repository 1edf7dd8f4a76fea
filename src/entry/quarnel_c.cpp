/*
 * Wraps clsQuarnel in an opaque struct for C hosts. Each exported setter or call runs its body
 * through callFromC, which clears the message buffer and rejects a null object with an error. It
 * turns any exception into a numeric return code plus a scrubbed, truncated description. Setters
 * that take no buffer report only the number. Objects are allocated with nothrow new and freed
 * with delete.
 */
#include "entry/quarnel_c.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "common/error.h"
#include "entry/cls_quarnel.h"
#include "suite/secret_scrub.h"

struct quarnel_cls {
    quarnel::clsQuarnel object;
};

namespace {

void writeMessage(char* message, size_t size, const std::string& text) {
    if (!message || size == 0) return;
    // At most size-1 bytes are copied, so the terminator always fits: with size 10 and a 20-byte
    // text, 9 bytes and a NUL are written.
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
}

// Runs one call for the C host: no exception crosses the boundary.
template <class Body>
long callFromC(quarnel_cls* object, char* message, size_t size, Body&& body) {
    // Cleared first, so a successful call leaves an empty message and not a previous call's text.
    writeMessage(message, size, "");
    try {
        if (!object) {
            throw quarnel::QuarnelError(quarnel::errnum::ObjectVariableNotSet, "quarnel",
                                        "Object variable or With block variable not set");
        }
        body(object->object);
        return 0;
    } catch (...) {
        quarnel::ErrorInfo info = quarnel::currentErrorInfo();
        std::string text;
        try {
            text = quarnel::suite::scrubSecrets(info.description);
        } catch (...) {
            text = quarnel::suite::scrubSecrets(info.description, "");
        }
        writeMessage(message, size, text);
        // An error carrying number 0 is still reported as a failure, as InvalidProcedureCall,
        // because 0 means success to the host.
        return info.number != 0 ? info.number : quarnel::errnum::InvalidProcedureCall;
    }
}

}  // namespace

extern "C" {

quarnel_cls* quarnel_create(void) { return new (std::nothrow) quarnel_cls; }

void quarnel_release(quarnel_cls* object) { delete object; }

long quarnel_set_company_id(quarnel_cls* object, int16_t company_id) {
    return callFromC(object, nullptr, 0, [&](quarnel::clsQuarnel& c) { c.intCompanyID = company_id; });
}

long quarnel_set_user_id(quarnel_cls* object, int32_t user_id) {
    return callFromC(object, nullptr, 0, [&](quarnel::clsQuarnel& c) { c.intUserID = user_id; });
}

long quarnel_set_godown_id(quarnel_cls* object, int32_t godown_id) {
    return callFromC(object, nullptr, 0, [&](quarnel::clsQuarnel& c) { c.intGodownId = godown_id; });
}

long quarnel_set_msgbox_title(quarnel_cls* object, const char* title) {
    return callFromC(object, nullptr, 0, [&](quarnel::clsQuarnel& c) { c.MsgBoxTitle = title ? title : ""; });
}

long quarnel_set_process_date(quarnel_cls* object, const char* iso_date, char* message, size_t message_size) {
    return callFromC(object, message, message_size, [&](quarnel::clsQuarnel& c) {
        auto date = quarnel::DateTime::parseIso(iso_date ? iso_date : "");
        if (!date || !date->valid()) {
            throw quarnel::QuarnelError(quarnel::errnum::TypeMismatch, "quarnel",
                                        "Type mismatch: the process date must read YYYY-MM-DD");
        }
        c.ProcessDate = *date;
    });
}

long quarnel_set_adocon(quarnel_cls* object, const char* connection, char* message, size_t message_size) {
    return callFromC(object, message, message_size, [&](quarnel::clsQuarnel& c) {
        std::string text = connection ? connection : "";
        auto opened = std::make_shared<quarnel::db::Connection>();
        // A text holding '=' is treated as a connection string; anything else, including a null or
        // empty text, is taken as an SQLite file path. The property is replaced only after the
        // open returns.
        if (text.find('=') != std::string::npos) {
            opened->open(text);
        } else {
            opened->openSqlite(text);
        }
        c.setAdocon(std::move(opened));
    });
}

long quarnel_show(quarnel_cls* object, char* message, size_t message_size) {
    return callFromC(object, message, message_size, [](quarnel::clsQuarnel& c) { c.Show(); });
}

int quarnel_can_unload(void) { return quarnel::liveClsQuarnelObjects() == 0 ? 1 : 0; }

}  // extern "C"

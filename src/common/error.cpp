/*
 * Maps exceptions to ErrorInfo triples of error number, source and description. QuarnelError keeps
 * its own fields; standard exceptions get fixed numbers with "quarnel" as the source.
 */
#include "common/error.h"

#include <new>

namespace quarnel {

QuarnelError objectNotSet(const std::string& source) {
    return QuarnelError(errnum::ObjectVariableNotSet, source, "Object variable or With block variable not set");
}

ErrorInfo errorInfoFrom(const std::exception& e) {
    if (auto* q = dynamic_cast<const QuarnelError*>(&e)) {
        return {q->number(), q->source(), q->description()};
    }
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        return {errnum::OutOfMemory, "quarnel", "Out of memory"};
    }
    if (dynamic_cast<const std::out_of_range*>(&e)) {
        return {errnum::SubscriptOutOfRange, "quarnel", e.what()};
    }
    if (dynamic_cast<const std::invalid_argument*>(&e)) {
        return {errnum::InvalidProcedureCall, "quarnel", e.what()};
    }
    return {errnum::InvalidProcedureCall, "quarnel", e.what()};
}

// Must run inside a catch handler: "throw;" rethrows the active exception, and with none active
// the language calls std::terminate.
ErrorInfo currentErrorInfo() {
    try {
        throw;
    } catch (const std::exception& e) {
        return errorInfoFrom(e);
    } catch (...) {
        return {errnum::InvalidProcedureCall, "quarnel", "Unknown error"};
    }
}

}  // namespace quarnel

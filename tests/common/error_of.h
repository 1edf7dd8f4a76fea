#pragma once
// The QuarnelError a piece of code raises; a test failure when it raises none.
#include <gtest/gtest.h>

#include <functional>

#include "common/error.h"

namespace quarnel::testing {

inline QuarnelError errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QuarnelError& e) {
        return e;
    }
    ADD_FAILURE() << "no QuarnelError was raised";
    return QuarnelError(0, "", "");
}

}  // namespace quarnel::testing

/*
 * Reads the environment to tell whether a window can be shown, and supplies the one line to print
 * when it cannot.
 */
#include "qt/screen_display.h"

#include <cstdlib>

namespace quarnel::qt {
namespace {
bool set(const char* name) {
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

bool displayAvailable() { return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM"); }

std::string noDisplayMessage() {
    return "No display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set): run it under a virtual "
           "display with `xvfb-run -a quarnel window`, or headlessly with `quarnel run`.";
}

}  // namespace quarnel::qt

#pragma once
// Whether a window can be shown at all. On a machine without a display Qt
// would stop the whole process with a toolkit error; the component says so in
// one line instead.
#include <string>

namespace quarnel::qt {

// Error number of "no display" (the host sees it as Show's error).
inline constexpr long kNoDisplayError = 20700;

// True with an X or Wayland display, or when QT_QPA_PLATFORM names a platform
// (offscreen, or xcb with a display of its own choosing).
bool displayAvailable();

// The one line that tells the user what to do instead.
std::string noDisplayMessage();

}  // namespace quarnel::qt

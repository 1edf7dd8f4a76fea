/*
 * Gives C callers one plain function that installs the on-screen host.
 */
#include "qt/quarnel_c_screen.h"

#include "qt/screen_host.h"

extern "C" void quarnel_use_screen(void) { quarnel::qt::installScreenHost(); }

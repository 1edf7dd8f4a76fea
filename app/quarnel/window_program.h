#pragma once
// `quarnel window` is a program of its own, quarnel-window beside quarnel:
// only it loads Qt, so the commands that never show a window (run, fetch,
// batch, ...) start without mapping and relocating the toolkit's libraries.

namespace quarnel::app {

// When argv names the window subcommand and quarnel-window stands beside
// this program, replaces the process with it (same arguments, same streams,
// same exit code); otherwise returns and the command line is handled here.
void handOverWindow(int argc, char** argv);

}  // namespace quarnel::app

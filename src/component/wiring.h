#pragma once
// The component as a host loads it: the report window is what Show opens and,
// with Qt, the windows go on screen. Done once, on the host's first call,
// instead of by static initializers, which a linker may drop and whose order
// nobody controls.
namespace quarnel::component {

// Idempotent and thread-safe.
void wireComponent();

}  // namespace quarnel::component

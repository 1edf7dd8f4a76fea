#pragma once
// A Qt key event as the window models' key handlers expect it: the platform's
// key code and shift mask for key down and key up, and the character code for
// key press (0 when the key types no character).
class QKeyEvent;

namespace quarnel::qt {

inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

struct ModelKey {
    int keyCode = 0;
    int shift = 0;
    int character = 0;
};

ModelKey modelKeyOf(const QKeyEvent& event);

}  // namespace quarnel::qt

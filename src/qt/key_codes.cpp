/*
 * Turns a Qt key event into the models' key form. The key code is mapped first, the modifiers then
 * set the mask bits, and the character is derived last, because it depends on both the code and
 * the mask.
 */
#include "qt/key_codes.h"

#include <QKeyEvent>

namespace quarnel::qt {
namespace {

int keyCodeOf(int key) {
    // Letters and digits keep Qt's own value.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    // Function keys count up from 112: F1 gives 112 and F3 gives 114.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        // Any other key gives code 0.
        default: return 0;
    }
}

int characterOf(const QKeyEvent& event, int keyCode, int shift) {
    switch (keyCode) {
        case 8:
        case 9:
        case 13:
        // Backspace, Tab, Return and Escape give their key code as their character, whatever the
        // modifiers.
        case 27: return keyCode;
        default: break;
    }
    // Ctrl with a letter types the control character (Ctrl+D is 4), whatever
    // text the platform attached to the event.
    if ((shift & kCtrlMask) && !(shift & kAltMask) && keyCode >= 'A' && keyCode <= 'Z') return keyCode - 'A' + 1;
    const QString text = event.text();
    // With Ctrl or Alt held, any key other than Ctrl with a letter types nothing.
    if (text.isEmpty() || (shift & (kCtrlMask | kAltMask))) return 0;
    const char32_t ch = text.toUcs4().value(0);
    // Only the first code point counts; control characters below 32 and 127 give 0.
    return ch >= 32 && ch != 127 ? static_cast<int>(ch) : 0;
}

}  // namespace

ModelKey modelKeyOf(const QKeyEvent& event) {
    ModelKey key;
    key.keyCode = keyCodeOf(event.key());
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier) key.shift |= kShiftMask;
    if (mods & Qt::ControlModifier) key.shift |= kCtrlMask;
    if (mods & Qt::AltModifier) key.shift |= kAltMask;
    key.character = characterOf(event, key.keyCode, key.shift);
    return key;
}

}  // namespace quarnel::qt

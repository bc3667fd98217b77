/*
 * Translates a Qt key code in two steps: letters, digits and function keys by their distance from
 * the start of their range, the remaining keys one by one in a switch.
 */
#include "platform/qt/QtKeyMap.h"

#include <Qt>

namespace platform {

namespace {

// Holds only while KeyCode numbers the run without gaps and in Qt's order: Key_C lies 2 after
// Key_A and so becomes KeyCode::A + 2.
KeyCode Offset(KeyCode first, int index) { return static_cast<KeyCode>(static_cast<int>(first) + index); }

}  // namespace

KeyCode QtKeyMap::FromQt(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return Offset(KeyCode::A, qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Offset(KeyCode::Alpha0, qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return Offset(KeyCode::F1, qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Escape:
        // Android's back button arrives as Key_Back and so acts like Escape.
        case Qt::Key_Back:
            return KeyCode::Escape;
        case Qt::Key_Return:
        // Qt gives the keypad's Enter a code of its own; here it is not told apart from Return.
        case Qt::Key_Enter:
            return KeyCode::Return;
        case Qt::Key_Space:
            return KeyCode::Space;
        case Qt::Key_Backspace:
            return KeyCode::Backspace;
        case Qt::Key_Tab:
            return KeyCode::Tab;
        case Qt::Key_Delete:
            return KeyCode::Delete;
        case Qt::Key_Left:
            return KeyCode::LeftArrow;
        case Qt::Key_Right:
            return KeyCode::RightArrow;
        case Qt::Key_Up:
            return KeyCode::UpArrow;
        case Qt::Key_Down:
            return KeyCode::DownArrow;
        case Qt::Key_PageUp:
            return KeyCode::PageUp;
        case Qt::Key_PageDown:
            return KeyCode::PageDown;
        case Qt::Key_Home:
            return KeyCode::Home;
        case Qt::Key_End:
            return KeyCode::End;
        case Qt::Key_Plus:
            return KeyCode::Plus;
        case Qt::Key_Minus:
            return KeyCode::Minus;
        default:
            return KeyCode::None;
    }
}

}  // namespace platform

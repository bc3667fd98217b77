/*
 * Window events wait in queue_ in arrival order until BeginFrame replays them onto the frame's
 * state. The replay stops at the first event for a button or key that has already changed in this
 * frame; that event and all after it stay queued, so the order between pointer and keyboard holds.
 */
#include "platform/engine/Input.h"

namespace platform {

void Input::QueuePointerMove(Vector2 position) { queue_.push_back({Event::Kind::Move, position}); }

void Input::QueueButton(int button, bool pressed, Vector2 position) {
    // Dropping unknown buttons here lets BeginFrame and ApplyButton index their arrays unchecked.
    if (ValidButton(button)) {
        queue_.push_back({Event::Kind::Button, position, button, KeyCode::None, pressed});
    }
}

void Input::QueueScroll(Vector2 delta) { queue_.push_back({Event::Kind::Scroll, delta}); }

void Input::QueueKey(KeyCode key, bool pressed) {
    if (key != KeyCode::None && key != KeyCode::Count) {
        queue_.push_back({Event::Kind::Key, {}, 0, key, pressed});
    }
}

void Input::BeginFrame() {
    down_ = {};
    up_ = {};
    keyDown_ = {};
    keyUp_ = {};
    scroll_ = Vector2::zero();
    std::array<bool, kButtonCount> buttonChanged{};
    std::array<bool, kKeyCount> keyChanged{};
    std::size_t applied = 0;
    for (; applied < queue_.size(); ++applied) {
        const Event& event = queue_[applied];
        if (event.kind == Event::Kind::Button) {
            if (buttonChanged[event.button]) {
                break;
            }
            // Must be read before ApplyButton updates held_. A repeated press of a held button is
            // no change, so it does not hold back the events after it.
            buttonChanged[event.button] = event.pressed != held_[event.button];
            ApplyButton(event);
        } else if (event.kind == Event::Kind::Key) {
            if (keyChanged[Index(event.key)]) {
                break;
            }
            keyChanged[Index(event.key)] = event.pressed != keyHeld_[Index(event.key)];
            ApplyKey(event);
        } else if (event.kind == Event::Kind::Scroll) {
            scroll_ += event.position;
        } else {
            position_ = event.position;
        }
    }
    // With press, release and move queued, one call removes only the press; the next applies the
    // release and the move.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void Input::ApplyButton(const Event& event) {
    position_ = event.position;
    bool& held = held_[event.button];
    if (event.pressed != held) {
        (event.pressed ? down_ : up_)[event.button] = true;
        held = event.pressed;
    }
}

void Input::ApplyKey(const Event& event) {
    const std::size_t index = Index(event.key);
    if (event.pressed != keyHeld_[index]) {
        (event.pressed ? keyDown_ : keyUp_)[index] = true;
        keyHeld_[index] = event.pressed;
    }
}

}  // namespace platform

#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/math/Vector2.h"
#include "platform/engine/KeyCode.h"

namespace platform {

// The pointer and keyboard state of the current frame. The window layer queues what happened between frames;
// the Engine applies the queue at the start of the next frame. A button or key that changes twice between two
// frames (a quick click) shows its first change in one frame and the second in the next, so no press is lost.
// Positions are in pixels with the origin at the bottom left of the screen. Button 0 is the primary button (or
// the touch), 1 the secondary, 2 the middle one.
class Input {
  public:
    static constexpr int kButtonCount = 3;

    // Window layer, any time between frames.
    void QueuePointerMove(Vector2 position);
    void QueueButton(int button, bool pressed, Vector2 position);
    void QueueScroll(Vector2 delta);
    void QueueKey(KeyCode key, bool pressed);

    // Engine, at the start of a frame.
    void BeginFrame();

    Vector2 mousePosition() const { return position_; }
    // Wheel steps of this frame.
    Vector2 mouseScrollDelta() const { return scroll_; }
    bool GetMouseButton(int button) const { return ValidButton(button) && held_[button]; }
    bool GetMouseButtonDown(int button) const { return ValidButton(button) && down_[button]; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && up_[button]; }
    bool GetKey(KeyCode key) const { return keyHeld_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return keyDown_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return keyUp_[Index(key)]; }

  private:
    struct Event {
        enum class Kind { Move, Button, Scroll, Key } kind;
        Vector2 position;
        int button = 0;
        KeyCode key = KeyCode::None;
        bool pressed = false;
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

    static bool ValidButton(int button) { return button >= 0 && button < kButtonCount; }
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    void ApplyButton(const Event& event);
    void ApplyKey(const Event& event);

    std::vector<Event> queue_;
    Vector2 position_;
    Vector2 scroll_;
    std::array<bool, kButtonCount> held_{};
    std::array<bool, kButtonCount> down_{};
    std::array<bool, kButtonCount> up_{};
    std::array<bool, kKeyCount> keyHeld_{};
    std::array<bool, kKeyCount> keyDown_{};
    std::array<bool, kKeyCount> keyUp_{};
};

}  // namespace platform

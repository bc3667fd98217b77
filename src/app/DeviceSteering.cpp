/*
 * Drives the simulated device once a frame. Update begins the device's frame, so due replay
 * entries come first, and then lets keys and pointer move the target pose. LateUpdate ends the
 * frame, after the components' updates, so the recording can include what they read.
 */
#include "app/DeviceSteering.h"

#include "platform/engine/Engine.h"

namespace QUVO_Base {

using platform::KeyCode;

void DeviceSteering::Update() {
    device->BeginFrame();
    Steer();
}

void DeviceSteering::LateUpdate() { device->EndFrame(); }

void DeviceSteering::Steer() {
    const auto& input = engine().input();
    if (input.GetKeyDown(KeyCode::Home)) {
        device->device().SetTarget({}, kFollowSeconds);
        return;
    }
    // Scaling by the frame time makes a held key turn the device at the same speed at any frame
    // rate.
    const float step = kKeyRate * engine().time().deltaTime;
    const auto axis = [&input](KeyCode minus, KeyCode plus) {
        return (input.GetKey(plus) ? 1.0f : 0.0f) - (input.GetKey(minus) ? 1.0f : 0.0f);
    };
    platform::DevicePose turn{axis(KeyCode::LeftArrow, KeyCode::RightArrow) * step,
                              axis(KeyCode::DownArrow, KeyCode::UpArrow) * step,
                              axis(KeyCode::PageUp, KeyCode::PageDown) * step};
    const platform::Vector2 pointer = input.mousePosition();
    // The frame of the press is left out, so movement before the button went down does not turn
    // the device.
    if (input.GetMouseButton(1) && !input.GetMouseButtonDown(1)) {
        // The device follows the pointer, as if the hand aimed it: right turns it right, up tilts it up.
        turn.heading += (pointer.x - lastPointer_.x) * kDragRate;
        turn.pitch += (pointer.y - lastPointer_.y) * kDragRate;
    }
    lastPointer_ = pointer;
    // Without input the target is left alone, so a pose set elsewhere stands.
    if (turn == platform::DevicePose{}) {
        return;
    }
    // Steps add to the target, not to the pose still catching up with it, so quick input is not
    // lost.
    const platform::DevicePose target = device->device().Target();
    device->device().SetTarget({target.heading + turn.heading, target.pitch + turn.pitch, target.roll + turn.roll},
                               kFollowSeconds);
}

}  // namespace QUVO_Base

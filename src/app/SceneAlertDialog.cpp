/*
 * Both ShowDialog overloads end in Show, which builds a new canvas with shade, box and buttons and
 * returns at once; the answer arrives later through a button's click callback. The buttons of one
 * alert share its answer state, while the dialog object keeps only references that turn false once
 * an alert is gone, and IsShowing reads those.
 */
#include "app/SceneAlertDialog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/SceneUiBuilder.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

using platform::Color;
using platform::TextAnchor;

void SceneAlertDialog::ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                                  std::function<void()> onClosed) {
    Show(title, message, {button}, AnyButton(std::move(onClosed)));
}

void SceneAlertDialog::ShowDialog(const std::string& title, const std::string& message, const std::string& button0,
                                  const std::string& button1, std::function<void(int)> onClosed) {
    Show(title, message, {button0, button1}, std::move(onClosed));
}

void SceneAlertDialog::Show(const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons, std::function<void(int)> onClosed) {
    SceneUiBuilder ui(scene_);
    auto& root = scene_.CreateObject(kObjectName);
    // Entries of removed alerts are dropped here, so the list does not grow with every alert
    // shown.
    std::erase_if(shown_, [](const platform::Ref<platform::SceneObject>& alert) { return !alert; });
    shown_.emplace_back(&root);
    auto& canvas = ui.AddCanvas(&root.transform(), nullptr, kSortingOrder);
    // The shade catches every pointer ray, so nothing beneath can be pressed while the alert is open.
    auto& shade = ui.Panel("Shade", canvas.transform(), SceneUiBuilder::kFill, Color(0.0f, 0.0f, 0.0f, 0.5f));
    auto& box = ui.Panel("Panel", shade.transform(), {{0.25f, 0.3f}, {0.75f, 0.7f}}, Color::white());
    ui.Label("Title", box.transform(), {{0.05f, 0.75f}, {0.95f, 0.95f}}, 32, TextAnchor::MiddleCenter, Color::black())
        .text = title;
    ui.Label("Message", box.transform(), {{0.05f, 0.3f}, {0.95f, 0.75f}}, 24, TextAnchor::MiddleCenter, Color::black())
        .text = message;
    // One button in the middle; two side by side, the first on the left.
    const bool single = buttons.size() == 1;
    // Removal waits for the end of the frame: a second press before then is not another answer.
    auto pending = std::make_shared<std::function<void(int)>>(std::move(onClosed));
    auto answered = std::make_shared<bool>(false);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Fractions of the box's width: two buttons span 0.08 to 0.46 and 0.54 to 0.92, a single
        // one 0.35 to 0.65.
        const float left = single ? 0.35f : 0.08f + 0.46f * static_cast<float>(i);
        const float width = single ? 0.3f : 0.38f;
        auto& button = ui.TextButton(single ? "Button" : "Button" + std::to_string(i), box.transform(),
                                     {{left, 0.06f}, {left + width, 0.26f}}, Color(0.16f, 0.42f, 0.75f, 1.0f));
        SceneUiBuilder::ButtonLabel(button).text = buttons[i];
        // This runs after Show has returned, so the index is copied and the callback and flag are
        // held by shared pointers; root refers to the scene object itself, not to a local.
        button.onClick.Subscribe([&root, pending, answered, index = static_cast<int>(i)] {
            if (std::exchange(*answered, true)) {
                return;
            }
            platform::Scene::Destroy(root);
            // An empty callback is allowed: the press then just removes the alert.
            if (*pending) {
                (*pending)(index);
            }
        });
    }
}

// Show leaves earlier alerts open, so several can be listed; one live reference is enough.
bool SceneAlertDialog::IsShowing() const {
    return std::any_of(shown_.begin(), shown_.end(), [](const auto& alert) { return static_cast<bool>(alert); });
}

}  // namespace QUVO_Base

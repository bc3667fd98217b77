#include "app/SceneAlertDialog.h"

#include "app/SceneUiBuilder.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

using platform::Color;
using platform::TextAnchor;

void SceneAlertDialog::ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                                  std::function<void()> onClosed) {
    SceneUiBuilder ui(scene_);
    auto& root = scene_.CreateObject(kObjectName);
    auto& canvas = ui.AddCanvas(&root.transform(), nullptr, kSortingOrder);
    // The shade catches every pointer ray, so nothing beneath can be pressed while the alert is open.
    auto& shade = ui.Panel("Shade", canvas.transform(), SceneUiBuilder::kFill, Color(0.0f, 0.0f, 0.0f, 0.5f));
    auto& box = ui.Panel("Panel", shade.transform(), {{0.25f, 0.3f}, {0.75f, 0.7f}}, Color::white());
    ui.Label("Title", box.transform(), {{0.05f, 0.75f}, {0.95f, 0.95f}}, 32, TextAnchor::MiddleCenter, Color::black())
        .text = title;
    ui.Label("Message", box.transform(), {{0.05f, 0.3f}, {0.95f, 0.75f}}, 24, TextAnchor::MiddleCenter, Color::black())
        .text = message;
    auto& ok =
        ui.TextButton("Button", box.transform(), {{0.35f, 0.06f}, {0.65f, 0.26f}}, Color(0.16f, 0.42f, 0.75f, 1.0f));
    SceneUiBuilder::ButtonLabel(ok).text = button;
    ok.onClick.Subscribe([&root, onClosed = std::move(onClosed)] {
        platform::Scene::Destroy(root);
        if (onClosed) {
            onClosed();
        }
    });
}

}  // namespace QUVO_Base

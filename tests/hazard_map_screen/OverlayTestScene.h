#pragma once

#include <vector>

#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Toggle.h"

namespace overlaytest {

// An overlay window as the scene sets it up: the split buttons, the indicator, the place label, the legend, the
// facility panel, a time panel of three toggles and the controller with two bars (the first with a GPS toggle),
// every pop-up view and a safe-area container. The window is awake and its bars are built.
struct OverlayTestScene {
    static constexpr int kScreenWidth = 720;
    static constexpr int kScreenHeight = 1280;

    explicit OverlayTestScene(platform::Engine& engine);

    platform::Engine& engine;
    platform::Ref<QUVO_Base::OverARMapUIWindow> overlay;
    platform::Ref<QUVO_Base::OverlayUIController> ui;
    std::vector<platform::Ref<platform::Toggle>> toggles;

    QUVO_Base::MenuBoxBarController& Bar(int index) const {
        return *ui->menuBoxBarCtrls.at(static_cast<std::size_t>(index));
    }
    bool Active(const platform::Component& component) const;
};

}  // namespace overlaytest

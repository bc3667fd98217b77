/*
 * Builds the overlay's menu bars, switches between them, opens the pop-up views and fits the
 * container to the safe area. The first bar becomes current once the whole list is built; after
 * that SetCurrentMenuBoxBar moves the current bar along with the visible one. Pop-ups get their
 * data through public fields before they are shown, and ResetUIStates hides them again.
 */
#include "hazard_map_screen/OverlayUIController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {
namespace {

// Views of later screens may be left out of the scene.
void Hide(PelmoLib::Views::ViewBase* view) {
    if (view != nullptr) {
        view->SetVisibility(false);
    }
}

}  // namespace

platform::Task<> OverlayUIController::CreateMenuBoxBar(float barHeight) {
    if (menuBoxBarCtrls.empty()) {
        throw platform::InvalidOperationException("menuBoxBarCtrls:Size is zero !!");
    }
    const auto& screen = engine().screen();
    // Screen height in canvas units, scaled by width: a reference width of 640 on a 1080 x 1920
    // screen gives about 1138, so a barHeight of 0.1125 makes bars 128 units high.
    const float scalerH = overlayCanvasScaler->referenceResolution.x * static_cast<float>(screen.height()) /
                          static_cast<float>(screen.width());
    // Iterates over a copy, since the coroutine can suspend at each bar and a change to the public
    // list meanwhile would invalidate the iterators.
    const std::vector<platform::Ref<MenuBoxBarController>> bars = menuBoxBarCtrls;
    for (const auto& bar : bars) {
        co_await bar->CreateMenuBoxs(scalerH * barHeight);
    }
    currentMenuBoxBarCtrl_ = bars.front();
}

void OverlayUIController::SetCurrentMenuBoxBar(int idx) {
    for (std::size_t i = 0; i < menuBoxBarCtrls.size(); ++i) {
        menuBoxBarCtrls[i]->sceneObject().SetActive(static_cast<int>(i) == idx);
    }
    if (idx >= 0 && static_cast<std::size_t>(idx) < menuBoxBarCtrls.size()) {
        currentMenuBoxBarCtrl_ = menuBoxBarCtrls[static_cast<std::size_t>(idx)];
    }
}

void OverlayUIController::ResetUIStates() {
    for (const auto& bar : menuBoxBarCtrls) {
        bar->ResetMenu();
    }
    Hide(localizeBrowserView.Get());
    Hide(refugeInfoView.Get());
    Hide(tileMapCacheDownloadView.Get());
    Hide(selectFloodLayerView.Get());
}

// The right and top insets become the left and bottom margins and the other way round, as the window cameras'
// base line does; with symmetric insets this is the safe area itself.
void OverlayUIController::SetOverlayCanvasSafeArea(const platform::Rect& safeArea) {
    const auto& screen = engine().screen();
    const platform::Vector2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    const platform::Vector2 far = safeArea.position() + safeArea.size();
    // On a screen 2000 high, a safe area with y 60 and height 1800 leaves 140 at the top, so the
    // anchors run from 0.07 to 0.97.
    overlaySafeAreaTr->SetAnchorMin({(size.x - far.x) / size.x, (size.y - far.y) / size.y});
    overlaySafeAreaTr->SetAnchorMax({1.0f - safeArea.x / size.x, 1.0f - safeArea.y / size.y});
    overlaySafeAreaTr->SetOffsetMin({0.0f, 0.0f});
    overlaySafeAreaTr->SetOffsetMax({0.0f, 0.0f});
}

void OverlayUIController::ShowLocalizeBrowser(const std::string& url) {
    localizeBrowserView->url = url;
    localizeBrowserView->SetVisibility(true);
}

void OverlayUIController::ShowRefugeInfoView(const std::string& htmlName, std::vector<std::string> refugeInfos) {
    // Both fields must be set before the view shows, because RefugeInfoView builds its address
    // from them in Appeared.
    refugeInfoView->HtmlName = htmlName;
    refugeInfoView->RefugeInfos = std::move(refugeInfos);
    refugeInfoView->SetVisibility(true);
}

}  // namespace QUVO_Base

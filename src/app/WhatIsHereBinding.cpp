#include "app/WhatIsHereBinding.h"

#include <cmath>

#include "app/WhatIsHereSceneBuilder.h"
#include "hazard_map_screen/UserPlace.h"
#include "layer_presentation/HazardPointReadout.h"

namespace QUVO_Base {

void WhatIsHereBinding::Inject(platform::Container& container) {
    hzLyrRepo = container.Resolve<HazardLayerRepository>();
    appSvsRepo = container.Resolve<AppServiceRepository>();
    deviceSvsRepo = container.Resolve<DevicesServiceRepository>();
}

void WhatIsHereBinding::Start() {
    HazardLayerPresenter& presenter = layers();
    subscriptions_.Add(presenter.OnHazardLayerUpdated.SubscribeScoped([this] { Refresh(); }));
    // Also raised when every layer goes at the screen's end.
    subscriptions_.Add(presenter.OnHazardLayerTypeChanged.SubscribeScoped([this](HazardLayerType) { Refresh(); }));
    subscriptions_.Add(btnAbout->onClick.SubscribeScoped([this] { OpenAbout(); }));
    subscriptions_.Add(mapWindow->OnOperationChanged.SubscribeScoped([this](bool) { VeilAll(); }));
    mapWindow->tileMapUpdateSubject().AddObserver(*veil);
    Refresh();
}

void WhatIsHereBinding::OnDestroy() {
    subscriptions_.Clear();
    if (mapWindow && mapWindow->tileMapCtrl && veil) {
        mapWindow->tileMapUpdateSubject().RemoveObserver(*veil);
    }
}

void WhatIsHereBinding::Refresh() {
    const HazardLayerPresenter& presenter = layers();
    const auto& models = presenter.areaMdls();
    btnAbout->sceneObject().SetActive(!models.empty() || !presenter.iconMdls().empty());
    std::vector<HazardLayerMeta> metas;
    for (const auto& model : models) {
        metas.push_back(model != nullptr ? hzLyrRepo->GetLayerMeta(model->layerId) : HazardLayerMeta{});
    }
    const platform::Rect view = mapWindow->MapDisplayArea();
    // The whole zoom level, as the map's converter gives it to the area containers.
    auto loaded = HazardPointReadout::LoadedAreaOf(models, metas, std::floor(mapWindow->Zoom()));
    zoomHint->SetActive(!models.empty() && loaded.NeedsZoomIn(view));
    const auto lines = HazardPointReadout::Read(models, metas, loaded, ReadoutPoint(view));
    readoutPanel->Show(lines);
    arReadoutPanel->Show(lines);
    veil->SetLoaded(std::move(loaded));
}

void WhatIsHereBinding::Update() {
    const WindowSplitType split = hazardMapPresenter->windowSplitCtrl->splitType();
    if (placedFor_ != split) {
        PlaceOnMap(split);
    }
}

// The map's part of the window area: all of it, or its lower half in the split; nothing while the map is hidden.
void WhatIsHereBinding::PlaceOnMap(WindowSplitType split) {
    placedFor_ = split;
    const bool halved = split == WindowSplitType::Split_AR_Map;
    mapPart->SetAnchorMax({1.0f, halved ? 0.5f : 1.0f});
    mapPart->sceneObject().SetActive(split == WindowSplitType::Full_Map || halved);
    // The legend and its button fill the left of the half map: the readout goes to the bottom, under the centre.
    auto& readout = dynamic_cast<platform::RectTransform&>(readoutPanel->transform());
    const WhatIsHereSceneBuilder::Slot& slot =
        halved ? WhatIsHereSceneBuilder::kReadoutInHalfMap : WhatIsHereSceneBuilder::kReadoutInFullMap;
    readout.SetAnchorMin(slot.anchorMin);
    readout.SetAnchorMax(slot.anchorMax);
    readout.SetPivot(slot.pivot);
    readout.SetAnchoredPosition(slot.position);
}

// The layers hide on every drag or zoom until they are rebuilt for the new view: nothing is shown meanwhile.
void WhatIsHereBinding::VeilAll() {
    const std::size_t count = layers().areaMdls().size();
    veil->SetLoaded(LoadedHazardArea(std::vector<LoadedHazardArea::Layer>(count)));
}

platform::Vector2 WhatIsHereBinding::ReadoutPoint(platform::Rect view) const {
    return UserPlace::Of(appSvsRepo.get(), deviceSvsRepo.get()).value_or(view.center());
}

void WhatIsHereBinding::OpenAbout() {
    const HazardLayerPresenter& presenter = layers();
    std::vector<AboutHazardDataPanel::Entry> entries;
    const auto add = [&](const auto& models) {
        for (const auto& model : models) {
            if (model != nullptr) {
                entries.push_back({model->layerId, hzLyrRepo->GetLayerMeta(model->layerId)});
            }
        }
    };
    add(presenter.areaMdls());
    add(presenter.iconMdls());
    aboutPanel->Open(entries);
}

}  // namespace QUVO_Base

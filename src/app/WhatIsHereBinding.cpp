#include "app/WhatIsHereBinding.h"

#include <cmath>

#include "app/WhatIsHereSceneBuilder.h"
#include "hazard_map_screen/UserPlace.h"
#include "layer_presentation/HazardPointReadout.h"
#include "localisation/LocalizeService.h"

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
    PelmoLib::Localize::LocalizeService::AddObserver(this);
    Refresh();
}

// Like the screen's other pop-ups, the panel of what the data are does not come back with the screen.
void WhatIsHereBinding::OnDisable() {
    if (aboutPanel) {
        aboutPanel->Close();
    }
}

void WhatIsHereBinding::OnDestroy() {
    PelmoLib::Localize::LocalizeService::RemoveObserver(this);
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
    reading_ = Reading{models, std::move(metas), loaded, ReadoutPoint(view)};
    ShowReadouts();
    veil->SetLoaded(std::move(loaded));
}

void WhatIsHereBinding::ShowReadouts() {
    const auto lines = HazardPointReadout::Read(reading_->models, reading_->metas, reading_->loaded, reading_->point);
    readoutPanel->Show(lines);
    arReadoutPanel->Show(lines);
}

// Until the screen first starts there is nothing read.
void WhatIsHereBinding::UpdateObserver() {
    if (reading_) {
        ShowReadouts();
    }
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
    aboutPanel->Open(std::move(entries));
}

}  // namespace QUVO_Base

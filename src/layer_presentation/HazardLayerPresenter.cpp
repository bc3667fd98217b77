/*
 * Builds hazard layer models through the repository and keeps the registered views in step with
 * them. Area and icon models sit in two lists in the order they were added, layerIdTypes records
 * the ids handed to the views, and one selectedIcon_ serves all views. A change removes the old
 * layers, hides the views, awaits the builds, hands the models over and then raises
 * OnHazardLayerUpdated. The first area model is the main one: legend, layer type and category
 * detection come from it. Because builds are awaited, the lists can change between two steps.
 */
#include "layer_presentation/HazardLayerPresenter.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>

#include "hazard_data/HazardFloodDepthAreaModel.h"
#include "layer_presentation/CoordinateUtils.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"

namespace QUVO_Base {

namespace {

constexpr platform::Rect kZeroRect{0.0f, 0.0f, 0.0f, 0.0f};

template <class T>
std::shared_ptr<T> FindModel(const std::vector<std::shared_ptr<T>>& mdls, HazardLayerId layerId) {
    const auto found = std::find_if(mdls.begin(), mdls.end(),
                                    [&](const auto& mdl) { return mdl->layerId.Equals(layerId); });
    return found == mdls.end() ? nullptr : *found;
}

}  // namespace

void HazardLayerPresenter::Initializing() { hzLyrContainerPresenters.clear(); }

void HazardLayerPresenter::AddHazardLayerContainer(std::shared_ptr<HazardLayerContainerPresenter> contianerPresenter,
                                                   ICoordinateConversionSubject& coordConvSubject) {
    // Subscribing and registering the observer come before the push_back, which moves the pointer
    // away. The list then keeps the presenter alive for the subject, which was given a reference
    // to it.
    subscriptions.push_back(contianerPresenter->iconContainer().OnLayerItemSeleted.SubscribeScoped(
        [this](HazardLayerId layerId, HazardLayerItemId itemId) { LayerIconSelected(layerId, itemId); }));
    coordConvSubject.AddObserver(*contianerPresenter);
    hzLyrContainerPresenters.push_back(std::move(contianerPresenter));
}

platform::Task<bool> HazardLayerPresenter::AddLayerModel(HazardLayerId layerId, platform::Rect areaSize, float mapZoom,
                                                         AddLayerType addLayerType,
                                                         std::optional<HazardLayerId> detectionAreaSubLayerId) {
    if (layerIdTypes.contains(layerId.value())) {
        co_return false;
    }
    const std::shared_ptr<HazardLayerModel> mdl =
        co_await hzLyrRepo->GetHazardLayerModel(layerId, areaSize, mapZoom, HazardLayerType::None, nullptr);
    if (mdl == nullptr) {
        OnHazardLayerTypeChanged.Raise(HazardLayerType::None);
        co_return false;
    }
    // A model of the kind not asked for enters neither list, but is still recorded and given to
    // the views below. With AddLayerType::Area and an icon model, for example, both conditions
    // fail, yet layerIdTypes gains the id, which is how the removals find it later.
    if (auto area = std::dynamic_pointer_cast<HazardAreaModel>(mdl);
        area != nullptr && addLayerType != AddLayerType::Icon) {
        const bool wasEmpty = areaMdls_.empty();
        areaMdls_.push_back(area);
        this->detectionAreaSubLayerId = detectionAreaSubLayerId.value_or(HazardLayerId::InvalidId());
        if (wasEmpty) {
            OnHazardLayerTypeChanged.Raise(mdl->layerType);
        }
    } else if (auto icon = std::dynamic_pointer_cast<HazardIconModel>(mdl);
               icon != nullptr && addLayerType != AddLayerType::Area) {
        iconMdls_.push_back(icon);
    }
    layerIdTypes[layerId.value()] = mdl->layerType;
    for (const auto& container : hzLyrContainerPresenters) {
        container->AddLayer(mdl);
    }
    co_return true;
}

platform::Task<> HazardLayerPresenter::AddAll(const std::vector<HazardLayerId>& layerIds, platform::Rect areaSize,
                                              float mapZoom, AddLayerType addLayerType,
                                              std::optional<HazardLayerId> detectionAreaSubLayerId) {
    // Built one after another, so the lists follow the order of the ids and the first area layer
    // that loads becomes the main one. An id that yields no model is passed over. The reference
    // stays valid across the awaits because the calling coroutines own the vector and wait for
    // this one.
    for (const HazardLayerId& layerId : layerIds) {
        co_await AddLayerModel(layerId, areaSize, mapZoom, addLayerType, detectionAreaSubLayerId);
    }
}

void HazardLayerPresenter::FinishIconSelection(platform::Rect areaSize) {
    if (selectedIcon_ == nullptr) {
        SetLatestIconSelect(areaSize.center());
    }
    UpdateAllSelectIcons();
}

platform::Task<> HazardLayerPresenter::ChangeLayers(std::optional<std::vector<HazardLayerId>> layerIds,
                                                    platform::Rect areaSize, float mapZoom,
                                                    std::optional<HazardLayerId> detectionAreaSubLayerId) {
    RemoveAllLayerModels();
    // With the views hidden, the next showing counts as a change and makes each view ask for a
    // delivery of all its layers.
    SetHazardLayerVisibility(false);
    // Having no list of ids ends the change here with the views emptied; an empty list goes on,
    // adds nothing and still updates the selection in the views.
    if (areaSize == kZeroRect || !layerIds) {
        OnHazardLayerUpdated.Raise();
        AreaCategoryIdDetection(areaSize.center());
        co_return;
    }
    // RemoveAllLayerModels has already dropped a selection whose layer had an icon model in the
    // list. One left over from a layer without a model survives just if that layer is among the
    // new ids.
    if (selectedIcon_ != nullptr &&
        std::none_of(layerIds->begin(), layerIds->end(), [this](const auto& id) { return SelectedIconIsOf(id); })) {
        selectedIcon_ = nullptr;
    }
    co_await AddAll(*layerIds, areaSize, mapZoom, AddLayerType::All, detectionAreaSubLayerId);
    FinishIconSelection(areaSize);
    OnHazardLayerUpdated.Raise();
    AreaCategoryIdDetection(areaSize.center());
}

platform::Task<> HazardLayerPresenter::ChangeAreaLayers(std::optional<std::vector<HazardLayerId>> layerIds,
                                                        platform::Rect areaSize, float mapZoom,
                                                        std::optional<HazardLayerId> detectionAreaSubLayerId) {
    RemoveAreaLayerModels();
    SetHazardLayerVisibility(false);
    if (areaSize == kZeroRect || !layerIds) {
        OnHazardLayerUpdated.Raise();
        AreaCategoryIdDetection(areaSize.center());
        co_return;
    }
    co_await AddAll(*layerIds, areaSize, mapZoom, AddLayerType::Area, detectionAreaSubLayerId);
    OnHazardLayerUpdated.Raise();
    AreaCategoryIdDetection(areaSize.center());
}

platform::Task<> HazardLayerPresenter::ChangeIconLayers(std::optional<std::vector<HazardLayerId>> layerIds,
                                                        platform::Rect areaSize, float mapZoom) {
    RemoveIconLayerModels();
    SetHazardLayerVisibility(false);
    if (areaSize == kZeroRect || !layerIds) {
        OnHazardLayerUpdated.Raise();
        AreaCategoryIdDetection(areaSize.center());
        co_return;
    }
    // No sub-layer is stored by this: AddLayerType::Icon never enters the area branch of
    // AddLayerModel, so the area layers keep the one they have.
    co_await AddAll(*layerIds, areaSize, mapZoom, AddLayerType::Icon, std::nullopt);
    FinishIconSelection(areaSize);
    OnHazardLayerUpdated.Raise();
}

platform::Task<> HazardLayerPresenter::AddLayer(HazardLayerId layerId, platform::Rect areaSize, float mapZoom,
                                                std::optional<HazardLayerId> detectionAreaSubLayerId) {
    if (areaSize == kZeroRect) {
        co_return;
    }
    SetHazardLayerVisibility(false);
    // Bound to a local: g++ 12 mishandles an await inside the condition.
    const bool added = co_await AddLayerModel(layerId, areaSize, mapZoom, AddLayerType::All, detectionAreaSubLayerId);
    if (!added) {
        co_return;
    }
    FinishIconSelection(areaSize);
    OnHazardLayerUpdated.Raise();
    AreaCategoryIdDetection(areaSize.center());
}

template <class T>
platform::Task<> HazardLayerPresenter::RebuildModels(std::vector<std::shared_ptr<T>>& mdls, platform::Rect areaSize,
                                                     float mapZoom) {
    // An index is used because other calls may change the list during the await, which could
    // invalidate iterators. Take A, B, C with B being built at i = 1: if B is removed meanwhile,
    // position 1 holds C, the pointers differ, the result is discarded and i stays 1, so C is
    // built next.
    std::size_t i = 0;
    while (i < mdls.size()) {
        const std::shared_ptr<T> prev = mdls[i];
        const std::shared_ptr<HazardLayerModel> built =
            co_await hzLyrRepo->GetHazardLayerModel(prev->layerId, areaSize, mapZoom, prev->layerType, prev);
        // A removal during the build moves the others up: the entry now at i has not been rebuilt yet.
        if (i < mdls.size() && mdls[i] == prev) {
            // A failed build keeps the layer with its last model, to be built again on the next update.
            if (auto rebuilt = std::dynamic_pointer_cast<T>(built)) {
                mdls[i] = std::move(rebuilt);
            }
            ++i;
        }
    }
}

platform::Task<> HazardLayerPresenter::UpdateArea(platform::Rect areaSize, float mapZoom) {
    if (areaSize == kZeroRect) {
        co_return;
    }
    SetHazardLayerVisibility(false);
    // A cancelled or failed build ends the update before the views get anything, but entries
    // rebuilt by then stay in the lists and serve as the previous models next time.
    try {
        co_await RebuildModels(areaMdls_, areaSize, mapZoom);
        co_await RebuildModels(iconMdls_, areaSize, mapZoom);
        // A selection made earlier keeps its own point model, even when the rebuilt layer no
        // longer holds that point.
        if (selectedIcon_ == nullptr) {
            SetLatestIconSelect(areaSize.center());
        }
    } catch (const platform::OperationCanceledException&) {
        platform::EngineLog::Info("UpdateArea:TaskCancel!");
        co_return;
    } catch (const std::exception& error) {
        platform::EngineLog::Warning(std::string("UpdateArea:Task Error:") + error.what());
        co_return;
    }
    // The models go in before the selection, because UpdateSelectIcon ends with a refresh request
    // and the delivery it brings should meet the new models.
    for (const auto& container : hzLyrContainerPresenters) {
        container->UpdateAreaLayer(areaMdls_);
        container->UpdateIconLayer(iconMdls_);
        UpdateSelectIcon(container.get());
    }
    OnHazardLayerUpdated.Raise();
    AreaCategoryIdDetection(areaSize.center());
}

void HazardLayerPresenter::RemoveLayer(HazardLayerId layerId) {
    const auto held = layerIdTypes.find(layerId.value());
    if (held == layerIdTypes.end()) {
        return;
    }
    // Copied out because forgetting the layer erases the entry that held points to.
    const HazardLayerType type = held->second;
    if (type == HazardLayerType::Area || type == HazardLayerType::FloodDepthArea) {
        if (auto mdl = FindModel(areaMdls_, layerId)) {
            RemoveAreaLayerModel(mdl);
        } else {
            ForgetLayer(layerId);
        }
        // Raised after the removal, so it names the type of the layer that is now first, or None
        // when the list is empty.
        OnHazardLayerTypeChanged.Raise(MainAreaLayerType());
    }
    if (type == HazardLayerType::Icon) {
        if (auto mdl = FindModel(iconMdls_, layerId)) {
            RemoveIconLayerModel(mdl);
        } else {
            ForgetLayer(layerId);
        }
        if (SelectedIconIsOf(layerId)) {
            selectedIcon_ = nullptr;
            UpdateAllSelectIcons();
        }
    }
    OnHazardLayerUpdated.Raise();
}

void HazardLayerPresenter::RemoveAllLayer() {
    hzLyrRepo->TaskCancelAll();
    SetHazardLayerVisibility(false);
    RemoveAllLayerModels();
    OnHazardLayerTypeChanged.Raise(HazardLayerType::None);
    selectedIcon_ = nullptr;
}

// Also for a layer that the views draw without a model here: one of the other kind added by a change of one kind.
void HazardLayerPresenter::ForgetLayer(HazardLayerId layerId) {
    for (const auto& container : hzLyrContainerPresenters) {
        container->RemoveLayer(layerId);
    }
    layerIdTypes.erase(layerId.value());
}

void HazardLayerPresenter::RemoveAreaLayerModel(const std::shared_ptr<HazardAreaModel>& mdl) {
    if (mdl == nullptr) {
        return;
    }
    // Reset without an event. The next detection compares with the invalid id, so finding the same
    // category again, say 3, is raised as a change.
    areaCategoryId_ = HazardCategoryId::InvalidId();
    areaSubCategoryId_ = HazardCategoryId::InvalidId();
    ForgetLayer(mdl->layerId);
    // The argument must be a pointer of its own, not a reference into areaMdls_, since erasing
    // shifts the elements it would refer to. The callers pass a local or an element of a copied
    // list.
    std::erase(areaMdls_, mdl);
}

void HazardLayerPresenter::RemoveIconLayerModel(const std::shared_ptr<HazardIconModel>& mdl) {
    if (mdl == nullptr) {
        return;
    }
    ForgetLayer(mdl->layerId);
    std::erase(iconMdls_, mdl);
}

void HazardLayerPresenter::RemoveAreaLayerModels() {
    for (const auto& mdl : std::vector(areaMdls_)) {
        hzLyrRepo->TaskCancel(mdl->layerId);
        RemoveAreaLayerModel(mdl);
    }
    areaMdls_.clear();
    // Takes out the layers that the views draw without a model in the list, which the loop above
    // cannot reach.
    ForgetLayersOfKind([](HazardLayerType type) { return type != HazardLayerType::Icon; });
}

void HazardLayerPresenter::RemoveIconLayerModels() {
    for (const auto& mdl : std::vector(iconMdls_)) {
        hzLyrRepo->TaskCancel(mdl->layerId);
        RemoveIconLayerModel(mdl);
        if (SelectedIconIsOf(mdl->layerId)) {
            selectedIcon_ = nullptr;
        }
    }
    iconMdls_.clear();
    ForgetLayersOfKind([](HazardLayerType type) { return type == HazardLayerType::Icon; });
    hzLyrRepo->TaskCancelAll();
}

void HazardLayerPresenter::ForgetLayersOfKind(const std::function<bool(HazardLayerType)>& ofKind) {
    // Walks a copy: ForgetLayer erases from layerIdTypes, which would upset a loop over the map
    // itself.
    for (const auto& [layer, type] : tsl::ordered_map<int, HazardLayerType>(layerIdTypes)) {
        if (ofKind(type)) {
            ForgetLayer(HazardLayerId(layer));
        }
    }
}

void HazardLayerPresenter::RemoveAllLayerModels() {
    hzLyrRepo->TaskCancelAll();
    RemoveIconLayerModels();
    RemoveAreaLayerModels();
    layerIdTypes.clear();
}

void HazardLayerPresenter::SetHazardLayerVisibility(bool value) {
    for (const auto& container : hzLyrContainerPresenters) {
        container->SetVisibility(value);
    }
}

std::string HazardLayerPresenter::legendFileName() const {
    return areaMdls_.empty() ? "" : areaMdls_[0]->legend;
}

std::shared_ptr<FloodDepthModel> HazardLayerPresenter::currentFloodDepthModel() const {
    // The first layer of this type decides, even if its model cannot be cast. The depth follows
    // the category last detected and is looked up anew on each call.
    for (const auto& mdl : areaMdls_) {
        if (mdl->layerType == HazardLayerType::FloodDepthArea) {
            const auto depth = std::dynamic_pointer_cast<HazardFloodDepthAreaModel>(mdl);
            return depth != nullptr ? depth->floodDepthModel(areaCategoryId_) : nullptr;
        }
    }
    return nullptr;
}

HazardLayerType HazardLayerPresenter::MainAreaLayerType() const {
    return areaMdls_.empty() ? HazardLayerType::None : areaMdls_[0]->layerType;
}

void HazardLayerPresenter::AreaCategoryIdDetection(platform::Vector2 location) {
    if (areaMdls_.empty()) {
        return;
    }
    const HazardAreaModel& main = *areaMdls_[0];
    // Both old values are kept so that the events can wait until both fields are set, and a
    // listener sees the new pair. Going from category 2, sub-category 7 to category 2,
    // sub-category 9 raises just the sub-category event.
    const int oldCategory = areaCategoryId_.value();
    const int oldSubCategory = areaSubCategoryId_.value();
    std::shared_ptr<HazardPolygonModel> polygon;
    if (main.PolygonInPoint(location, polygon)) {
        areaCategoryId_ = polygon->categoryId;
        try {
            areaSubCategoryId_ =
                hzLyrRepo->GetSubCategoryIdByPolygonId(main.layerId, detectionAreaSubLayerId, polygon->id);
        } catch (const std::exception&) {
            // No sub-category: it stays as it was.
        }
    } else {
        areaCategoryId_ = HazardCategoryId::InvalidId();
    }
    if (areaCategoryId_.value() != oldCategory) {
        OnAreaCategoryChanged.Raise(areaCategoryId_);
    }
    if (areaSubCategoryId_.value() != oldSubCategory) {
        OnAreaSubCategoryChanged.Raise(areaSubCategoryId_);
    }
}

bool HazardLayerPresenter::GetLatestIcon(const HazardIconModel* iconMdl, platform::Vector2 currPos,
                                         std::shared_ptr<PointInfoModel>& pntMdl, float& distance,
                                         float latestDistance) {
    // On failure the outputs stay null and the largest float, so the distance cannot be taken for
    // a near hit.
    pntMdl = nullptr;
    distance = std::numeric_limits<float>::max();
    if (iconMdl == nullptr) {
        return false;
    }
    for (const auto& [id, pnt] : iconMdl->pnts) {
        if (pnt == nullptr || !pnt->CanSelectable()) {
            continue;
        }
        const float d = std::fabs(CoordinateUtils::CalcDistance(currPos.x, currPos.y, pnt->lonLat.x, pnt->lonLat.y));
        // The bound is exclusive and shrinks with each hit, so on a tie the earlier point stays.
        // With distances 120, 80 and 80 and the largest float as bound, the second point wins and
        // distance becomes 80.
        if (latestDistance > d) {
            pntMdl = pnt;
            latestDistance = d;
        }
    }
    if (pntMdl == nullptr) {
        return false;
    }
    distance = latestDistance;
    return true;
}

void HazardLayerPresenter::SetLatestIconSelect(platform::Vector2 currPos) {
    // List order goes before distance: the first layer with a selectable point supplies the icon,
    // even if a later layer has a nearer one. When no layer has one, selectedIcon_ stays as it
    // was.
    for (const auto& mdl : iconMdls_) {
        std::shared_ptr<PointInfoModel> pnt;
        float distance = 0.0f;
        if (GetLatestIcon(mdl.get(), currPos, pnt, distance, std::numeric_limits<float>::max())) {
            CreateSelectIconInfo(mdl->layerId, pnt);
            return;
        }
    }
}

void HazardLayerPresenter::CreateSelectIconInfo(HazardLayerId layerId, const std::shared_ptr<PointInfoModel>& pntMdl) {
    selectedIcon_ =
        std::make_shared<SelectIconInfo>(layerId, pntMdl, hzLyrRepo->GetPointCustomData(layerId, pntMdl->categoryId));
}

// Item ids are row ids of the layer's own database, so only the tapped layer's model is searched.
void HazardLayerPresenter::LayerIconSelected(HazardLayerId layerId, HazardLayerItemId iconId) {
    selectedIcon_ = nullptr;
    platform::EngineLog::Info("LayerIconSelected:" + layerId.ToString() + " - " + iconId.ToString());
    for (const auto& mdl : iconMdls_) {
        if (!mdl->layerId.Equals(layerId)) {
            continue;
        }
        if (const auto pnt = mdl->pnts.find(iconId.value()); pnt != mdl->pnts.end()) {
            CreateSelectIconInfo(layerId, pnt->second);
            UpdateAllSelectIcons();
            OnIconSelected.Raise(selectedIcon_);
            return;
        }
    }
}

void HazardLayerPresenter::UpdateSelectIcon(HazardLayerContainerPresenter* container) {
    if (container == nullptr) {
        return;
    }
    HazardIconContainer& icons = container->iconContainer();
    if (selectedIcon_ == nullptr) {
        icons.ClearDirectionToSelectedIcon();
        return;
    }
    icons.SelectItem(selectedIcon_->layerId, selectedIcon_->mdl->id);
    icons.UpdateDirectionToSelectedIcon(selectedIcon_->mdl->lonLat);
    // Narrows the next delivery to the one layer whose icon changed, and comes last so that a
    // delivery made during the raise already meets the selection. Showing a hidden view later
    // widens the request to all layers again.
    container->RefreshRequest(std::vector<HazardLayerId>{selectedIcon_->layerId});
}

void HazardLayerPresenter::UpdateAllSelectIcons() {
    for (const auto& container : hzLyrContainerPresenters) {
        UpdateSelectIcon(container.get());
    }
}

bool HazardLayerPresenter::SelectedIconIsOf(HazardLayerId layerId) const {
    return selectedIcon_ != nullptr && selectedIcon_->layerId.Equals(layerId);
}

}  // namespace QUVO_Base

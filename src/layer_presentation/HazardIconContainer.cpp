/*
 * Draws the points of the held icon layers as pooled icons and keeps one of them marked as
 * selected. A converter delivery starts a routine that, layer by layer, returns the old icons to
 * the pool, loads category pictures not yet held, thins the points when zoomed out and places the
 * rest; a last pass orders the icons of all layers by distance. The routine and the selection
 * methods share two maps keyed by layer, one of pictures and one of placed icons. Their entries
 * come with PostAddLayer and go with PreRemoveLayer, so code resuming after a wait looks its layer
 * up again.
 */
#include "layer_presentation/HazardIconContainer.h"

#include <algorithm>
#include <cmath>

#include "layer_presentation/CoordinateUtils.h"
#include "pelmolib/SizeFixedUtility.h"
#include "pelmolib/TextureUtility.h"
#include "platform/core/NumberText.h"
#include "platform/services/WebRequest.h"

namespace QUVO_Base {

namespace {

using PelmoLib::Views::SizeFixedIcon;
using PelmoLib::Views::WorldSpaceCanvasToWorldPosition;
using PelmoLib::Views::Utils::SizeFixedUtility;

// Gives layer/item, such as 12/345, which IconSeleted takes apart again, so both have to change
// together.
std::string PickString(HazardLayerId layerId, const PointInfoModel& pnt) {
    return std::to_string(layerId.value()) + "/" + pnt.id.ToString();
}

bool ParseInt(std::string_view text, int& value) {
    const auto number = platform::NumberText::Parse<int>(text);
    value = number.value_or(value);
    return number.has_value();
}

}  // namespace

void HazardIconContainer::SetControlVisibility(bool value) {
    if (lineSegmentToSelectedIcon) {
        lineSegmentToSelectedIcon->sceneObject().SetActive(value);
    }
    if (iconGrp) {
        iconGrp->SetActive(value);
    }
}

void HazardIconContainer::UpdateCoordinates(const ICoordinateConverter& converter, const LayerIds& refreshLayerIds) {
    // A hidden or disabled container ignores the delivery, so nothing is rebuilt until the next
    // delivery that finds it shown.
    if (!iconGrp || !iconGrp->activeSelf() || !isActiveAndEnabled()) {
        return;
    }
    // The running build has to stop first, or two routines would fill the same icon maps.
    ClearCreateIconsDisp();
    std::vector<HazardLayerId> layerIds = HeldLayerIds(refreshLayerIds);
    // The layer ids are copied into the routine, but the converter is held by reference and has to
    // live as long as the routine runs.
    createIsonsDisp = StartRoutine([this, &converter, layerIds](platform::CancellationToken token) {
        return CreateIcons(converter, layerIds, token);
    });
    if (lineSegmentToSelectedIcon) {
        lineSegmentToSelectedIcon->UpdateCoordinates(converter);
    }
}

void HazardIconContainer::SelectItem(HazardLayerId layerId, HazardLayerItemId iconId) {
    if (!ctgryLayerInfos.contains(layerId.value())) {
        return;
    }
    // Runs before the ids change, because it needs the old ones to find the icon that gets its
    // normal picture back.
    ClearSelectItem();
    selectedIconLayerId = layerId;
    selectdIconId = iconId;
    // The ids are kept even when the item has no icon now, for example while it is thinned out;
    // the next build then draws it with the selected picture.
    if (const IconInfo* icon = GetIconInfo(layerId, iconId)) {
        ShowPicture(layerId, *icon, true);
        icon->go->transform().SetAsLastSibling();
    }
}

void HazardIconContainer::ClearSelectItem() {
    if (!isIconSelected()) {
        return;
    }
    if (const IconInfo* icon = GetIconInfo(selectedIconLayerId, selectdIconId)) {
        ShowPicture(selectedIconLayerId, *icon, false);
    }
    selectedIconLayerId = HazardLayerId::InvalidId();
    selectdIconId = HazardLayerItemId::InvalidId();
}

void HazardIconContainer::ShowPicture(HazardLayerId layerId, const IconInfo& icon, bool selected) const {
    const CategoryInfo* category = GetCategoryInfo(layerId, icon.pntMdl->categoryId);
    if (category != nullptr && icon.sizeFixedIcon) {
        icon.sizeFixedIcon->SetIconTexture(selected ? category->texSelect : category->texNormal);
    }
}

void HazardIconContainer::UpdateDirectionToSelectedIcon(platform::Vector2 iconLonLat) {
    if (lineSegmentToSelectedIcon) {
        lineSegmentToSelectedIcon->UpdatePosition(platform::Vector3(iconLonLat.x, iconLonLat.y, 0.0f));
    }
}

void HazardIconContainer::ClearDirectionToSelectedIcon() {
    if (lineSegmentToSelectedIcon) {
        lineSegmentToSelectedIcon->UpdatePosition(std::nullopt);
    }
}

// The pointer leads into the maps, so use it before the icons or layers next change and do not
// hold it across a wait.
const HazardIconContainer::IconInfo* HazardIconContainer::GetIconInfo(HazardLayerId layerId,
                                                                      HazardLayerItemId iconId) const {
    const auto layer = iconLayerInfos.find(layerId.value());
    if (layer == iconLayerInfos.end()) {
        return nullptr;
    }
    const auto icon = layer->second.find(iconId.value());
    return icon == layer->second.end() ? nullptr : &icon->second;
}

const HazardIconContainer::CategoryInfo* HazardIconContainer::GetCategoryInfo(HazardLayerId layerId,
                                                                              HazardCategoryId categoryId) const {
    const auto layer = ctgryLayerInfos.find(layerId.value());
    if (layer == ctgryLayerInfos.end()) {
        return nullptr;
    }
    const auto category = layer->second.find(categoryId.value());
    return category == layer->second.end() ? nullptr : &category->second;
}

void HazardIconContainer::IconSeleted(platform::SceneObject& iconGo, const std::string& pickString) {
    (void)iconGo;
    const auto slash = pickString.find('/');
    int layer = 0;
    int item = 0;
    if (slash == std::string::npos) {
        return;
    }
    const std::string_view pick(pickString);
    const std::string_view itemPart = pick.substr(slash + 1);
    // Text after a second slash is ignored: 3/7/x reads as layer 3, item 7. A part that is not a
    // number drops the pick.
    if (!ParseInt(pick.substr(0, slash), layer) || !ParseInt(itemPart.substr(0, itemPart.find('/')), item)) {
        return;
    }
    if (layer != selectedIconLayerId.value() || item != selectdIconId.value()) {
        InvokeLayerItemSeleted(HazardLayerId(layer), HazardLayerItemId(item));
    }
}

void HazardIconContainer::Awake() {
    HazardLayerContainer::Awake();
    platform::SceneObject& group = sceneObject().scene().CreateObject("iconGrp", &transform());
    group.SetLayer(sceneObject().layer());
    iconGrp = &group;
}

void HazardIconContainer::OnDestroy() {
    // The icons go with the container's subtree: they cannot move to the pool while it is destroyed.
    ClearCreateIconsDisp();
    for (const auto& [layer, icons] : iconLayerInfos) {
        for (const auto& [item, icon] : icons) {
            if (icon.sizeFixedIcon) {
                icon.sizeFixedIcon->OnIconSeleted.Unsubscribe(icon.iconSeleted);
            }
        }
    }
    iconLayerInfos.clear();
    for (auto it = ctgryLayerInfos.begin(); it != ctgryLayerInfos.end(); ++it) {
        ClearCategoryInfos(it.value());
    }
    ctgryLayerInfos.clear();
    if (iconGrp) {
        platform::Scene::Destroy(*iconGrp);
    }
    HazardLayerContainer::OnDestroy();
}

void HazardIconContainer::PostAddLayer(const HazardIconModel& layerMdl) {
    // The empty entries mark the layer as held: SelectItem and a running build look for them
    // before they act.
    ctgryLayerInfos[layerMdl.layerId.value()] = CategoryInfos();
    iconLayerInfos[layerMdl.layerId.value()] = IconInfos();
}

void HazardIconContainer::PreRemoveLayer(const HazardIconModel& layerMdl) {
    const int layer = layerMdl.layerId.value();
    // Has to come before the erasures, as it finds the icons to unsubscribe and pool through the
    // layer's map entry.
    ClearIcons(layerMdl.layerId);
    if (auto infos = ctgryLayerInfos.find(layer); infos != ctgryLayerInfos.end()) {
        ClearCategoryInfos(infos.value());
    }
    ctgryLayerInfos.erase(layer);
    iconLayerInfos.erase(layer);
}

platform::SceneObject& HazardIconContainer::CreatePoolObject() {
    platform::SceneObject& go = sizeFixedIconTemplate(nullptr);
    go.transform().SetPositionAndRotation(platform::Vector3::zero(), platform::Quaternion::Identity());
    return go;
}

void HazardIconContainer::DestoryPoolObject(platform::SceneObject& go) { platform::Scene::DestroyImmediate(go); }

void HazardIconContainer::ClearIcons(HazardLayerId layerId) {
    auto layer = iconLayerInfos.find(layerId.value());
    if (layer == iconLayerInfos.end()) {
        return;
    }
    // The map is emptied before the first object is returned, so no lookup can find an icon that
    // is already back in the pool.
    IconInfos icons = std::move(layer.value());
    layer.value().clear();
    for (const auto& [item, icon] : icons) {
        if (icon.sizeFixedIcon) {
            icon.sizeFixedIcon->OnIconSeleted.Unsubscribe(icon.iconSeleted);
        }
        if (icon.go) {
            ReturnPool(*icon.go);
        }
    }
}

void HazardIconContainer::ClearCategoryInfos(CategoryInfos& ctgryInfos) {
    for (auto it = ctgryInfos.begin(); it != ctgryInfos.end(); ++it) {
        it.value().texNormal.reset();
        it.value().texSelect.reset();
    }
}

void HazardIconContainer::ClearCreateIconsDisp() {
    createIsonsDisp.Stop();
    createIsonsDisp = platform::RoutineHandle();
}

platform::Task<> HazardIconContainer::CreateIcons(const ICoordinateConverter& converter,
                                                  std::vector<HazardLayerId> layerIds,
                                                  platform::CancellationToken token) {
    if (layerIds.empty()) {
        layerIds = GetLayerIds();
    }
    for (const HazardLayerId& layerId : layerIds) {
        // The shared pointer keeps the model alive over the wait below, even if the layer is
        // removed meanwhile.
        const std::shared_ptr<HazardIconModel> mdl = layerMdls.at(layerId.value());
        ClearIcons(layerId);
        co_await LoadCategoryPictures(*mdl, token);
        // A layer removed while its pictures loaded is not drawn.
        if (ctgryLayerInfos.contains(layerId.value()) && iconLayerInfos.contains(layerId.value())) {
            PlaceIcons(converter, *mdl);
        }
    }
    // Runs once at the end, because the order goes across layers and not within one.
    SortIcons();
}

platform::Task<> HazardIconContainer::LoadCategoryPictures(const HazardIconModel& mdl,
                                                           platform::CancellationToken token) {
    // Walks a copy, so a change to the model's attributes during a download cannot upset the loop.
    const HazardIconModel::Attributes attrs = mdl.ctgryAttrs;
    for (const auto& [category, attr] : attrs) {
        // Pictures stay until the layer is removed, so later builds skip the download. A category
        // stored with null pictures after a failed load counts as held too and is not tried again
        // until the layer is added anew.
        if (const auto layer = ctgryLayerInfos.find(mdl.layerId.value());
            layer != ctgryLayerInfos.end() && layer->second.contains(category)) {
            continue;
        }
        CategoryInfo info;
        if (attr != nullptr) {
            info.texNormal = co_await LoadPicture(attr->iconNormal, token);
            info.texSelect = co_await LoadPicture(attr->iconSelect, token);
        }
        // Looked up afresh, since the layer may have gone during the downloads; indexing the map
        // without this check would bring its entry back.
        const auto layer = ctgryLayerInfos.find(mdl.layerId.value());
        if (layer == ctgryLayerInfos.end()) {
            co_return;
        }
        ctgryLayerInfos[mdl.layerId.value()][category] = std::move(info);
    }
}

platform::Task<std::shared_ptr<platform::Texture2D>> HazardIconContainer::LoadPicture(
    const std::string& path, platform::CancellationToken token) {
    if (path.empty() || webRequests == nullptr) {
        co_return nullptr;
    }
    // An HTTP failure or a bad argument costs just this picture and yields null; other exceptions
    // pass on and end the build.
    try {
        const platform::WebResponse response = co_await webRequests->SendAsync(
            platform::WebRequest(platform::WebRequest::ToAbsoluteUri(path), platform::WebRequest::kMaxPictureBytes),
            token);
        co_return PelmoLib::Views::Utils::TextureUtility::ConvertByteToTexture(response.data, false,
                                                                               platform::TextureWrapMode::Clamp);
    } catch (const platform::HttpException&) {
    } catch (const platform::ArgumentException&) {
    }
    co_return nullptr;
}

void HazardIconContainer::PlaceIcons(const ICoordinateConverter& converter, const HazardIconModel& mdl) {
    std::vector<std::shared_ptr<PointInfoModel>> pnts;
    for (const auto& [id, pnt] : mdl.pnts) {
        pnts.push_back(pnt);
    }
    // The radius doubles with each zoom level below thinningZoom: with a threshold of 14, zoom 14
    // gives 200, zoom 13 gives 400 and zoom 12 gives 800. Above the threshold no point is thinned
    // out.
    if (thinningZoom >= converter.zoom()) {
        const float radius = std::pow(2.0f, static_cast<float>(thinningZoom - converter.zoom())) * 200.0f;
        pnts = IconThinning(mdl, pnts, radius);
    }
    for (const auto& pnt : pnts) {
        const CategoryInfo* category = GetCategoryInfo(mdl.layerId, pnt->categoryId);
        if (category == nullptr) {
            continue;
        }
        // A rebuild makes new icons, so the selection is carried over by id.
        const bool selected = mdl.layerId.Equals(selectedIconLayerId) && pnt->id.Equals(selectdIconId);
        IconInfo icon = CreateIcon(mdl.layerId, *category, pnt, *iconGrp, selected);
        icon.go->name = "icon_" + pnt->categoryId.ToString() + "_" + pnt->id.ToString();
        platform::Vector2 pos;
        converter.Convert(pnt->lonLat.x, pnt->lonLat.y, pos);
        WorldSpaceCanvasToWorldPosition& tracker = *icon.wscwPos;
        // Everything is set before UpdatePosition, so that it works from this icon's values and
        // not from those of the pooled object's former use. The converted x and y become the
        // offset's x and z, as the drawing plane is horizontal.
        tracker.targetCanvas = sizeFixedCanvas;
        tracker.targetCamera = targetCamera;
        tracker.drawPositionObject = iconDrawPositionTr ? &iconDrawPositionTr->sceneObject() : nullptr;
        tracker.offsetDrawPosition = {pos.x, 0.0f, pos.y};
        tracker.UpdatePosition();
        iconLayerInfos[mdl.layerId.value()][pnt->id.value()] = icon;
    }
}

HazardIconContainer::IconInfo HazardIconContainer::CreateIcon(HazardLayerId layerId, const CategoryInfo& cateInfo,
                                                              const std::shared_ptr<PointInfoModel>& pntMdl,
                                                              platform::SceneObject& parentGo, bool isSelected) {
    platform::SceneObject& go = PlacePool(parentGo);
    const SizeFixedUtility::SizeFixedIconInfo info{isSelected ? cateInfo.texSelect : cateInfo.texNormal, "", 4,
                                                   0xFFFFFFFFu, PickString(layerId, *pntMdl)};
    SizeFixedIcon* icon = SizeFixedUtility::SetIconInfo(&go, info, iconScale);
    if (icon == nullptr) {
        throw platform::NullReferenceException("SizeFixedIcon is null");
    }
    platform::EventToken tap;
    // A point that cannot be selected gets no handler and keeps an empty token. The token is
    // stored in IconInfo so that the handler can come off before the object goes back to the pool.
    if (pntMdl->CanSelectable()) {
        tap = icon->OnIconSeleted.Subscribe(
            [this](platform::SceneObject& iconGo, const std::string& pick) { IconSeleted(iconGo, pick); });
    }
    return IconInfo{icon, pntMdl, go.GetComponent<WorldSpaceCanvasToWorldPosition>(), &go, tap};
}

std::vector<std::shared_ptr<PointInfoModel>> HazardIconContainer::IconThinning(
    const HazardIconModel& iconMdl, const std::vector<std::shared_ptr<PointInfoModel>>& pnts, float radiusMs) const {
    // Earlier points win, and a dropped point drops no others. With radius 200 and points along a
    // line at 0, 150 and 300, the first drops the second, and the third stays because it is 300
    // from the first. The work grows with the square of the number of points.
    std::vector<bool> dropped(pnts.size(), false);
    std::vector<std::shared_ptr<PointInfoModel>> kept;
    for (std::size_t i = 0; i < pnts.size(); ++i) {
        if (dropped[i]) {
            continue;
        }
        kept.push_back(pnts[i]);
        for (std::size_t j = i + 1; j < pnts.size(); ++j) {
            const float distance = std::fabs(CoordinateUtils::CalcDistance(pnts[i]->lonLat.x, pnts[i]->lonLat.y,
                                                                           pnts[j]->lonLat.x, pnts[j]->lonLat.y));
            if (distance < radiusMs) {
                dropped[j] = true;
            }
        }
    }
    // The selected point is drawn even when a neighbour crowded it out; the search in kept stops
    // it from being added twice.
    if (iconMdl.layerId.Equals(selectedIconLayerId)) {
        const auto selected = iconMdl.pnts.find(selectdIconId.value());
        const bool shown =
            std::any_of(kept.begin(), kept.end(), [this](const auto& pnt) { return pnt->id.Equals(selectdIconId); });
        if (selected != iconMdl.pnts.end() && !shown) {
            kept.push_back(selected->second);
        }
    }
    return kept;
}

void HazardIconContainer::SortIcons() {
    const platform::Transform& camera = targetCamera->transform();
    // The height is cleared in the camera's local space before the change to world space, so
    // distances are measured from the spot below the camera in its parent's frame.
    platform::Vector3 ground = camera.localPosition();
    ground.y = 0.0f;
    const platform::Vector3 reference = camera.parent() ? camera.parent()->TransformPoint(ground) : ground;

    std::vector<std::pair<float, platform::Transform*>> drawn;
    for (const auto& [layer, icons] : iconLayerInfos) {
        for (const auto& [item, icon] : icons) {
            if (icon.go && icon.wscwPos) {
                drawn.emplace_back(platform::Vector3::Distance(reference, icon.wscwPos->DrawPosition()),
                                   &icon.go->transform());
            }
        }
    }
    // Farthest first: distances 5, 9 and 2 become 9, 5, 2 with sibling indices 0, 1, 2. The stable
    // sort leaves icons at equal distance in map order.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        drawn[i].second->SetSiblingIndex(static_cast<int>(i));
    }
    // Has to follow the loop, whose indices would otherwise move the selected icon back among the
    // rest.
    if (const IconInfo* selected = isIconSelected() ? GetIconInfo(selectedIconLayerId, selectdIconId) : nullptr) {
        selected->go->transform().SetAsLastSibling();
    }
}

}  // namespace QUVO_Base

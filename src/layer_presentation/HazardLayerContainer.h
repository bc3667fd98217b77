#pragma once

#include <tsl/ordered_map.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerItemId.h"
#include "layer_presentation/ICoordinateConverter.h"
#include "layer_presentation/ObjectUtil.h"
#include "platform/core/Event.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ThreadPool.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "shell/ViewBase.h"

namespace QUVO_Base {

// The scene object of one view that draws the hazard layers handed to it (T: HazardAreaModel or HazardIconModel).
// It keeps the models by layer id and pools the objects it draws with under an inactive "_poolContainer".
template <class T>
class HazardLayerContainer : public PelmoLib::Views::ViewBase {
  public:
    // Which layers a converter delivery concerns; none means all.
    using LayerIds = std::optional<std::vector<HazardLayerId>>;

    // The user selected an item of a layer in this view.
    platform::Event<HazardLayerId, HazardLayerItemId> OnLayerItemSeleted;

    virtual void SetControlVisibility(bool value) = 0;
    virtual void UpdateCoordinates(const ICoordinateConverter& converter, const LayerIds& refreshLayerIds) = 0;
    virtual void SelectItem(HazardLayerId layerId, HazardLayerItemId itemId) {
        (void)layerId;
        (void)itemId;
    }
    virtual void ClearSelectItem() {}

    // Swaps in newer models of held layers; ids not held are ignored. The first failing entry (a null one) ends
    // the pass silently, and PostUpdateLayer is then not called.
    void UpdateLayer(const std::vector<std::shared_ptr<T>>& updateLayerMdls) {
        try {
            PreUpdateLayer();
            for (const auto& mdl : updateLayerMdls) {
                if (mdl == nullptr) {
                    throw platform::NullReferenceException();
                }
                if (auto held = layerMdls.find(mdl->layerId.value()); held != layerMdls.end()) {
                    // The replaced model may hold the last references to thousands of polygons: it is let go on
                    // a worker, so that freeing them does not hold up the frame.
                    platform::ThreadPool::Shared().Enqueue([replaced = std::move(held.value())] {});
                    held.value() = mdl;
                }
            }
            PostUpdateLayer();
        } catch (const std::exception&) {
        }
    }

    bool AddLayer(std::shared_ptr<T> mdl) {
        const HazardLayerId layerId = mdl->layerId;
        if (layerMdls.contains(layerId.value())) {
            RemoveLayer(layerId);
        }
        layerMdls[layerId.value()] = mdl;
        PostAddLayer(*mdl);
        return true;
    }

    void RemoveLayer(HazardLayerId layerId) {
        const auto held = layerMdls.find(layerId.value());
        if (held == layerMdls.end()) {
            return;
        }
        const std::shared_ptr<T> mdl = held->second;
        PreRemoveLayer(*mdl);
        layerMdls.erase(layerId.value());
    }

    std::vector<HazardLayerId> GetLayerIds() const {
        std::vector<HazardLayerId> ids;
        for (const auto& [value, mdl] : layerMdls) {
            ids.emplace_back(value);
        }
        return ids;
    }

    void InvokeLayerItemSeleted(HazardLayerId layerId, HazardLayerItemId itemId) {
        OnLayerItemSeleted.Raise(layerId, itemId);
    }

  protected:
    void Awake() override {
        ViewBase::Awake();
        platform::SceneObject& pool = sceneObject().scene().CreateObject("_poolContainer", &transform());
        pool.SetLayer(sceneObject().layer());
        pool.SetActive(false);
        poolContainer = &pool;
    }

    void OnDestroy() override {
        layerMdls.clear();
        for (const auto& pooled : _pool) {
            if (pooled) {
                DestoryPoolObject(*pooled);
            }
        }
        _pool.clear();
        if (poolContainer) {
            platform::Scene::Destroy(*poolContainer);
        }
    }

    virtual void DestoryPoolObject(platform::SceneObject& go) {
        (void)go;
        throw platform::NotImplementedException();
    }
    virtual platform::SceneObject& CreatePoolObject() = 0;
    virtual void PreUpdateLayer() {}
    virtual void PostUpdateLayer() {}
    virtual void PostAddLayer(const T& layerMdl) = 0;
    virtual void PreRemoveLayer(const T& layerMdl) = 0;

    // The held layers among refreshLayerIds, in their order; all held layers when none are named.
    std::vector<HazardLayerId> HeldLayerIds(const LayerIds& refreshLayerIds) const {
        if (!refreshLayerIds || refreshLayerIds->empty()) {
            return GetLayerIds();
        }
        std::vector<HazardLayerId> held;
        std::copy_if(refreshLayerIds->begin(), refreshLayerIds->end(), std::back_inserter(held),
                     [this](const HazardLayerId& id) { return layerMdls.contains(id.value()); });
        return held;
    }

    // The oldest pooled object, or a new one, active under parentGo on its render layer.
    platform::SceneObject& PlacePool(platform::SceneObject& parentGo) {
        platform::SceneObject* go = nullptr;
        while (go == nullptr && !_pool.empty()) {
            go = _pool.front().Get();
            _pool.pop_front();
        }
        if (go == nullptr) {
            go = &CreatePoolObject();
        }
        go->SetActive(true);
        go->transform().SetParent(&parentGo.transform(), false);
        ObjectUtil::SetLayerChildren(*go, parentGo.layer());
        return *go;
    }

    void ReturnPool(platform::SceneObject& go) {
        go.SetActive(false);
        go.SetLayer(sceneObject().layer());
        go.transform().SetParent(&poolContainer->transform(), true);
        _pool.emplace_back(&go);
    }

    tsl::ordered_map<int, std::shared_ptr<T>> layerMdls;
    std::deque<platform::Ref<platform::SceneObject>> _pool;
    platform::Ref<platform::SceneObject> poolContainer;
};

}  // namespace QUVO_Base

/*
 * Decides when a localised element is applied. Start, enabling, each frame and language changes
 * all lead to UpdateElement(), which starts Apply() only if the name changed or isOnce is false.
 */
#include "localisation/LocalizeElementBase.h"

#include <nlohmann/json.hpp>

#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/engine/Ref.h"

namespace PelmoLib::Localize {

void LocalizeElementBase::Awake() {
    LocalizeService::AddObserver(this);
    UpdateElement();
}

void LocalizeElementBase::UpdateObserver() {
    isOnce = false;
    UpdateElement();
}

void LocalizeElementBase::Dispose() { LocalizeService::RemoveObserver(this); }

LocalizeResourceRepository& LocalizeElementBase::Repository() const {
    return repository != nullptr ? *repository : LocalizeResourceRepository::Instance();
}

void LocalizeElementBase::Dump(nlohmann::json& out) const {
    out["resourceName"] = resourceName;
    out["isApplied"] = isOnce;
}

// Applied and unchanged: nothing to start, which is every frame once the element shows its resource.
void LocalizeElementBase::UpdateElement() {
    if (isOnce && prevResourceName == resourceName) {
        return;
    }
    Apply().Forget();
}

platform::Task<> LocalizeElementBase::Apply() {
    if (prevResourceName != resourceName) {
        isOnce = false;
    } else if (isOnce) {
        co_return;
    }
    // Leaves before isOnce is set, so the next frame asks again until the repository is ready.
    if (!Repository().isInitialized()) {
        co_return;
    }
    isOnce = true;
    prevResourceName = resourceName;
    const platform::Ref<LocalizeElementBase> self(this);
    const bool applied = co_await Updating();
    // The element may be gone after the wait. A false result clears isOnce, which makes the next
    // frame start over.
    if (self) {
        isOnce = applied;
    }
}

}  // namespace PelmoLib::Localize

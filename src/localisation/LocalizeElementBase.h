#pragma once

#include <string>

#include "localisation/ILocalizeObserver.h"
#include "platform/core/Task.h"
#include "platform/engine/Component.h"

namespace PelmoLib::Localize {

class LocalizeResourceRepository;

// A view element that shows the text or asset of its resource name in the current language. It applies once
// when the repository is ready, again when the name changes and again after every language change; until a
// result is in it tries each frame. Subclasses say what applying means in Updating().
class LocalizeElementBase : public platform::Component, public ILocalizeObserver {
  public:
    std::string resourceName;
    // Where texts and assets come from; null takes the shared instance.
    LocalizeResourceRepository* repository = nullptr;

    void UpdateObserver() override;
    virtual void Dispose();

    bool isApplied() const { return isOnce; }
    void Dump(nlohmann::json& out) const override;

  protected:
    void Awake() override;
    void Start() override { UpdateElement(); }
    void OnEnable() override { UpdateElement(); }
    void Update() override { UpdateElement(); }
    void OnDestroy() override { Dispose(); }

    // True when applied; false tries again in the next frame. Subclasses check that they are still alive
    // after each wait.
    virtual platform::Task<bool> Updating() { co_return true; }
    LocalizeResourceRepository& Repository() const;

  private:
    void UpdateElement();
    platform::Task<> Apply();

    std::string prevResourceName;
    // Set before the wait, so that an asset still loading is not asked for again in the next frames.
    bool isOnce = false;
};

}  // namespace PelmoLib::Localize

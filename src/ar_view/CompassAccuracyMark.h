#pragma once

#include <memory>

#include "ar_view/CompassAccuracy.h"
#include "ar_view/CompassAccuracyEstimator.h"
#include "ar_view/DevicesServiceRepository.h"
#include "localisation/LocalizeText.h"
#include "platform/core/Disposable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

// The camera view's small mark of how far the compass can be trusted: a dot in the accuracy's colour with its
// word, and while the compass is poor a nudge to move the phone in a figure eight, which calibrates it. It judges
// the compass samples of the fused rotation as they arrive, by the frame clock; with none of late it shows nothing.
class CompassAccuracyMark : public platform::Component {
  public:
    static constexpr platform::Color kGood{0.2f, 0.7f, 0.3f, 1.0f};
    static constexpr platform::Color kFair{0.95f, 0.7f, 0.1f, 1.0f};
    static constexpr platform::Color kPoor{0.85f, 0.2f, 0.15f, 1.0f};

    // Set in the scene.
    std::shared_ptr<DevicesServiceRepository> devices;
    // The dot and word, shown while there is an accuracy.
    platform::Ref<platform::SceneObject> mark;
    platform::Ref<platform::Image> dot;
    platform::Ref<PelmoLib::Localize::LocalizeText> word;
    platform::Ref<platform::SceneObject> nudge;

    CompassAccuracy accuracy() const { return accuracy_; }

    // The string key of an accuracy's word; None, which shows none, has good's.
    static const char* WordKey(CompassAccuracy accuracy);

    void Dump(nlohmann::json& out) const override;

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override { subscription_.Dispose(); }

  private:
    void Show(CompassAccuracy accuracy);

    CompassAccuracyEstimator estimator_;
    CompassAccuracy accuracy_ = CompassAccuracy::None;
    platform::Disposable subscription_;
};

}  // namespace QUVO_Base

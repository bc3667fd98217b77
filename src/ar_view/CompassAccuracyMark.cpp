/*
 * Turns compass samples into the state of the dot, word and nudge. The subscription feeds the
 * estimator as samples arrive, while LateUpdate asks for a verdict every frame, so the mark also
 * goes away when samples stop. After Start, the scene objects are touched only when the verdict
 * changes.
 */
#include "ar_view/CompassAccuracyMark.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace QUVO_Base {

const char* CompassAccuracyMark::WordKey(CompassAccuracy accuracy) {
    switch (accuracy) {
        case CompassAccuracy::Fair:
            return "Txt_Compass_Fair";
        case CompassAccuracy::Poor:
            return "Txt_Compass_Poor";
        default:
            return "Txt_Compass_Good";
    }
}

void CompassAccuracyMark::Start() {
    // The stored accuracy is already None, so LateUpdate would see no change and leave the mark as
    // the scene has it.
    Show(CompassAccuracy::None);
    if (devices) {
        subscription_ = devices->OnCompassCorrection.SubscribeScoped(
            [this](const DevicesServiceRepository::CorrectionSample& sample) {
                // Stamped with the same clock that LateUpdate queries, which keeps the estimator's
                // window meaningful.
                estimator_.AddSample(engine().time().time, sample);
            });
    }
}

void CompassAccuracyMark::LateUpdate() {
    const CompassAccuracy accuracy = estimator_.Accuracy(engine().time().time);
    if (accuracy != accuracy_) {
        Show(accuracy);
    }
}

void CompassAccuracyMark::Show(CompassAccuracy accuracy) {
    accuracy_ = accuracy;
    if (platform::SceneObject* object = mark.Get()) {
        object->SetActive(accuracy != CompassAccuracy::None);
    }
    if (platform::Image* image = dot.Get()) {
        image->color = accuracy == CompassAccuracy::Good ? kGood : accuracy == CompassAccuracy::Fair ? kFair : kPoor;
    }
    // Hidden without an accuracy, the word keeps its last key.
    if (PelmoLib::Localize::LocalizeText* text = word.Get(); text != nullptr && accuracy != CompassAccuracy::None) {
        text->resourceName = WordKey(accuracy);
    }
    if (platform::SceneObject* object = nudge.Get()) {
        object->SetActive(accuracy == CompassAccuracy::Poor);
    }
}

void CompassAccuracyMark::Dump(nlohmann::json& out) const {
    // Indexed by the enum's value, so the order must follow CompassAccuracy.
    constexpr const char* kNames[] = {"none", "good", "fair", "poor"};
    out["accuracy"] = kNames[static_cast<int>(accuracy_)];
}

}  // namespace QUVO_Base

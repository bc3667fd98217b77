#pragma once

#include <string>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace testsupport {

// A view whose object starts hidden, its fields set before it wakes, as a scene sets up its views.
template <class T, class Setup>
T& HiddenView(platform::Scene& scene, const std::string& name, Setup setup) {
    auto& object = platform::RectTransform::Create(scene, name).sceneObject();
    object.SetActive(false);
    T& view = object.AddComponent<T>();
    setup(view);
    object.SetActive(true);
    view.SetVisibility(false);
    return view;
}

}  // namespace testsupport

/*
 * Gives tests a ready area container inside a small engine, along with helpers that describe the
 * objects it builds. The container type is a template parameter, so derived containers can share
 * the setup. Tests feed layers and the converter to the container, then read category names and
 * mesh sizes back from the children of its "areaGrp" object.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_presentation/HazardAreaContainer.h"
#include "layer_presentation/support/AreaModels.h"
#include "layer_presentation/support/TestConverter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"

namespace lptest {

// An area container on render layer 5, built as the scene would build it.
template <class TContainer = QUVO_Base::HazardAreaContainer>
class AreaContainerFixture : public ::testing::Test {
  protected:
    AreaContainerFixture() {
        platform::SceneObject& object = engine.scene().CreateObject("areas");
        // Layer 5 has to be set before activation, so that the container sees it when it wakes.
        object.SetActive(false);
        object.SetLayer(5);
        container = &object.AddComponent<TContainer>();
        object.SetActive(true);
    }

    platform::Transform* Find(const std::string& path) const { return container->transform().Find(path); }
    // The group is dereferenced unchecked, so it must already exist below the container.
    platform::Transform& AreaGroup() const { return *Find("areaGrp"); }

    // "name:vertices" of every mesh below a category object, in child order.
    std::vector<std::string> Meshes(const std::string& categoryPath) const {
        std::vector<std::string> meshes;
        const platform::Transform* category = Find("areaGrp/" + categoryPath);
        // A category that does not exist gives an empty list instead of a crash. A mesh called "m"
        // with 3 vertices gives "m:3", and each child needs a MeshFilter with a mesh.
        for (std::size_t i = 0; category != nullptr && i < category->childCount(); ++i) {
            const platform::SceneObject& mesh = category->GetChild(i).sceneObject();
            meshes.push_back(mesh.name + ":" +
                             std::to_string(mesh.GetComponent<platform::MeshFilter>()->mesh->vertexCount()));
        }
        return meshes;
    }

    std::vector<std::string> CategoryNames() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < AreaGroup().childCount(); ++i) {
            names.push_back(AreaGroup().GetChild(i).sceneObject().name);
        }
        return names;
    }

    platform::Engine engine;
    TContainer* container;
    TestConverter converter;
};

}  // namespace lptest

/*
 * Walks a scene object's subtree depth first and sets one layer on each node, a parent before its
 * children.
 */
#include "layer_presentation/ObjectUtil.h"

#include "platform/engine/Transform.h"

namespace QUVO_Base {

void ObjectUtil::SetLayerChildren(platform::SceneObject& rootObject, int layer) {
    rootObject.SetLayer(layer);
    const platform::Transform& transform = rootObject.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        SetLayerChildren(transform.GetChild(i).sceneObject(), rootObject.layer());
    }
}

}  // namespace QUVO_Base

/*
 * Owns the tree of scene objects, each held by its parent's child list or by the root list, and
 * creates, finds and destroys them. Destroy only notes a request, which RunDeferredDestroy later
 * passes to DestroyImmediate; there the hooks run first and the memory is freed after them. While
 * destruction hooks run, further immediate requests are queued until the current target is gone.
 * Frame hooks work on a list of handles gathered anew for each phase.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Transform.h"

namespace platform {
namespace {

// Lists an object's components before those of its children. An inactive object cuts off its whole
// subtree, so whatever is reached is active in the hierarchy. A component's own enabled flag is
// not looked at here.
void CollectActive(const SceneObject& object, std::vector<Ref<Component>>& out) {
    if (!object.activeSelf()) {
        return;
    }
    for (Component* component : object.GetComponents<Component>()) {
        out.emplace_back(component);
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        CollectActive(object.transform().GetChild(i).sceneObject(), out);
    }
}

// Goes depth first, so a match deep under the first child wins over the second child itself.
SceneObject* FindActiveByName(SceneObject& object, std::string_view name) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    if (object.name == name) {
        return &object;
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        if (SceneObject* found = FindActiveByName(object.transform().GetChild(i).sceneObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

// The tree walks here call transform() on objects without a check, so an object has to keep its
// Transform as long as it lives.
void RefuseTransform(const Component& component) {
    if (dynamic_cast<const Transform*>(&component) != nullptr) {
        throw InvalidOperationException("A Transform cannot be destroyed; destroy its object instead");
    }
}

}  // namespace

Scene::Scene(Engine& engine) : engine_(&engine) {}

// Runs the destruction hooks while the lists they may add to still exist.
Scene::~Scene() { Clear(); }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    // Stays valid after the pointer is moved into a list, since the object itself does not move.
    SceneObject& created = *object;
    if (parent != nullptr) {
        SceneObject& owner = parent->sceneObject();
        created.parent_ = &owner;
        // A child created by a destruction hook goes with its parent and gets no hooks.
        created.destroying_ = owner.destroying_;
        owner.children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return created;
}

// Holds a handle, so asking twice, or destroying the object by other means first, leaves an entry
// that reads null and is skipped.
void Scene::Destroy(SceneObject& object) { object.scene().pendingDestroy_.emplace_back(&object); }

void Scene::Destroy(Component& component) {
    RefuseTransform(component);
    component.sceneObject().scene().pendingDestroy_.emplace_back(&component);
}

void Scene::DestroyImmediate(SceneObject& object) {
    Scene& scene = object.scene();
    if (object.destroying_) {
        return;
    }
    // A destruction hook is running further up the call stack. Freeing the object now could pull
    // it from under that walk, so it waits for RunQueuedImmediate.
    if (scene.destroyDepth_ > 0) {
        scene.queuedImmediate_.emplace_back(&object);
        return;
    }
    scene.DestroyNow(object);
    scene.RunQueuedImmediate();
}

void Scene::DestroyImmediate(Component& component) {
    RefuseTransform(component);
    Scene& scene = component.sceneObject().scene();
    if (component.destroying_) {
        return;
    }
    if (scene.destroyDepth_ > 0) {
        scene.queuedImmediate_.emplace_back(&component);
        return;
    }
    scene.DestroyNow(component);
    scene.RunQueuedImmediate();
}

void Scene::DestroyNow(SceneObject& object) {
    const Ref<SceneObject> guard(object);
    ++destroyDepth_;
    Lifecycle::RunDestroyHooks(object);
    --destroyDepth_;
    // Hooks have run, so the object is freed if it still exists. TakeOut unlinks it first, so its
    // destructor runs when the sibling list no longer holds it.
    if (guard) {
        TakeOut(object).reset();
    }
}

void Scene::DestroyNow(Component& component) {
    const Ref<Component> guard(component);
    ++destroyDepth_;
    Lifecycle::RunDestroyHooks(component);
    --destroyDepth_;
    if (guard) {
        component.sceneObject().Detach(component).reset();
    }
}

void Scene::RunQueuedImmediate() {
    while (!queuedImmediate_.empty()) {
        const Ref<EngineObject> next = queuedImmediate_.front();
        // Removed before its hooks run, because they may append to this same vector. If a parent
        // and then its child are queued, freeing the parent frees the child too, and the child's
        // handle reads null on its turn.
        queuedImmediate_.erase(queuedImmediate_.begin());
        if (auto* object = dynamic_cast<SceneObject*>(next.Get()); object && !object->destroying_) {
            DestroyNow(*object);
        } else if (auto* component = dynamic_cast<Component*>(next.Get()); component && !component->destroying_) {
            DestroyNow(*component);
        }
    }
}

std::vector<std::unique_ptr<SceneObject>>& Scene::SiblingsOf(SceneObject& object) {
    return object.parent_ ? object.parent_->children_ : roots_;
}

// Hands over ownership without running hooks. The object must be in the list SiblingsOf picks, as
// the search result is used unchecked.
std::unique_ptr<SceneObject> Scene::TakeOut(SceneObject& object) {
    auto& siblings = SiblingsOf(object);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&object](const auto& sibling) { return sibling.get() == &object; });
    // Moved out before the erase, which would otherwise delete the object.
    auto owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    return owned;
}

SceneObject& Scene::GetRoot(std::size_t index) const {
    if (index >= roots_.size()) {
        throw ArgumentException("Root index out of bounds: " + std::to_string(index));
    }
    return *roots_[index];
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.starts_with('/')) {
        nameOrPath.remove_prefix(1);
    }
    const auto names = Transform::SplitPath(nameOrPath);
    return FindByNames(names);
}

// A single name matches at any depth, while a longer path has to begin at a root. When the rest of
// a path fails under one root, later roots of the same name are still tried.
SceneObject* Scene::FindByNames(std::span<const std::string_view> names) const {
    if (names.empty()) {
        return nullptr;
    }
    for (const auto& root : roots_) {
        if (names.size() == 1) {
            if (SceneObject* found = FindActiveByName(*root, names.front())) {
                return found;
            }
        } else if (root->activeSelf() && root->name == names.front()) {
            Transform* found = root->transform().FindByNames(names.subspan(1));
            if (found != nullptr && found->sceneObject().activeInHierarchy()) {
                return &found->sceneObject();
            }
        }
    }
    return nullptr;
}

nlohmann::json Scene::Dump() const {
    nlohmann::json roots = nlohmann::json::array();
    for (const auto& root : roots_) {
        nlohmann::json entry;
        root->Dump(entry);
        roots.push_back(std::move(entry));
    }
    return roots;
}

std::vector<Ref<Component>> Scene::ActiveComponents() const {
    std::vector<Ref<Component>> components;
    for (const auto& root : roots_) {
        CollectActive(*root, components);
    }
    return components;
}

void Scene::RunUpdate() { Lifecycle::StartAndUpdate(ActiveComponents()); }

// Gathers the components again, so one that became active during Update is included.
void Scene::RunLateUpdate() { Lifecycle::LateUpdate(ActiveComponents()); }

void Scene::NotifyApplicationPause(bool paused) { Lifecycle::ApplicationPause(ActiveComponents(), paused); }

void Scene::NotifyApplicationQuit() { Lifecycle::ApplicationQuit(ActiveComponents()); }

void Scene::RunDeferredDestroy() {
    // Destroy requests made by destruction hooks are served in the same pass.
    while (!pendingDestroy_.empty()) {
        // The list is swapped out because hooks may add requests while it is being walked; those
        // land in the emptied member and are picked up by the next turn of the outer loop.
        auto pending = std::exchange(pendingDestroy_, {});
        for (const auto& target : pending) {
            if (auto* object = dynamic_cast<SceneObject*>(target.Get())) {
                DestroyImmediate(*object);
            } else if (auto* component = dynamic_cast<Component*>(target.Get())) {
                DestroyImmediate(*component);
            }
        }
    }
}

void Scene::Clear() {
    // Destruction hooks may create new roots; those go too, as long as each pass removes something.
    std::size_t before = roots_.size() + 1;
    // With 3 roots the limit starts at 4, so the first pass runs and lowers it to 3. If hooks
    // leave 1 new root, a second pass runs with the limit at 1; should that also leave 1, the loop
    // ends instead of going on forever.
    while (!roots_.empty() && roots_.size() < before) {
        before = roots_.size();
        std::vector<Ref<SceneObject>> roots;
        for (const auto& root : roots_) {
            roots.emplace_back(root.get());
        }
        // Later roots go first. Handles are used because the hooks of one root may lead to another
        // being destroyed before its turn.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            if (*it) {
                DestroyImmediate(**it);
            }
        }
    }
    pendingDestroy_.clear();
}

}  // namespace platform

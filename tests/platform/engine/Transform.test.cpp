/*
 * Tests the transform tree: sibling order, changes of parent that keep world or local placement,
 * lookup by path, component queries over the hierarchy, and the replacement of a Transform by a
 * subclass. Every test builds a small scene in its own Engine and reads the result straight back
 * without running a frame, so these operations must take effect within the call.
 */
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace platform;

namespace {

class TransformTest : public ::testing::Test {
  protected:
    Engine engine;
    Scene& scene = engine.scene();

    // Joins the child names in sibling order, so that one string comparison checks the whole
    // order.
    std::string Names(const Transform& parent) {
        std::string names;
        for (std::size_t i = 0; i < parent.childCount(); ++i) {
            names += parent.GetChild(i).sceneObject().name;
        }
        return names;
    }
};

// The tolerance absorbs the rounding of rotations in float.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST_F(TransformTest, SiblingIndexMovesWithinTheParentAndClamps) {
    Transform& parent = scene.CreateObject("p").transform();
    for (const char* name : {"a", "b", "c", "d"}) {
        scene.CreateObject(name, &parent);
    }
    struct Case {
        const char* child;
        int index;
        const char* order;
    };
    // The cases build on each other: each starts from the order the previous one left. Moving a to
    // 2 in "abcd" takes it out and puts it back at index 2, giving "bcad". 99 clamps to the last
    // place and -5 to the first, and the final case moves c to where it already is.
    const Case cases[] = {
        {"a", 2, "bcad"}, {"d", 0, "dbca"}, {"b", 99, "dcab"}, {"a", -5, "adcb"}, {"c", 2, "adcb"},
    };
    for (const auto& c : cases) {
        Transform* child = parent.Find(c.child);
        ASSERT_NE(child, nullptr);
        child->SetSiblingIndex(c.index);
        EXPECT_EQ(Names(parent), c.order) << c.child << " to " << c.index;
        EXPECT_EQ(child->GetSiblingIndex(), parent.Find(c.child)->GetSiblingIndex());
    }
    parent.Find("a")->SetAsLastSibling();
    parent.Find("b")->SetAsFirstSibling();
    EXPECT_EQ(Names(parent), "bdca");
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacementAsAsked) {
    Transform& parent = scene.CreateObject("p").transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});

    Transform& kept = scene.CreateObject("kept").transform();
    kept.SetLocalPosition({1, 2, 3});
    // Keeping the world placement means the local values are recalculated: under a parent of scale
    // 2 the world scale can stay 1 only with a local scale of 0.5.
    kept.SetParent(&parent, true);
    ExpectNear(kept.position(), {1, 2, 3});
    ExpectNear(kept.lossyScale(), {1, 1, 1});

    Transform& local = scene.CreateObject("local").transform();
    local.SetLocalPosition({0, 0, 1});
    local.SetParent(&parent, false);
    ExpectNear(local.localPosition(), {0, 0, 1});
    // +z of the parent is world +x after its quarter turn, at twice the length.
    ExpectNear(local.position(), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint(local.position()), {0, 0, 1});
    ExpectNear(local.forward(), {1, 0, 0});

    // Both names stand in the order of attachment, and both objects have left the list of roots.
    EXPECT_EQ(Names(parent), "keptlocal");
    EXPECT_EQ(scene.rootCount(), 1u);
    // Hanging a parent below its own child would close a loop, so it must throw.
    EXPECT_THROW(parent.SetParent(&local), InvalidOperationException);
}

TEST_F(TransformTest, FindsByPathAndSceneFindSkipsInactive) {
    Transform& root = scene.CreateObject("root").transform();
    Transform& mid = scene.CreateObject("mid", &root).transform();
    scene.CreateObject("leaf", &mid).SetActive(false);
    EXPECT_EQ(root.Find("mid/leaf"), mid.Find("leaf"));
    EXPECT_EQ(root.Find("mid/none"), nullptr);
    EXPECT_NE(root.Find("mid/leaf"), nullptr);
    // The scene lookup skips the inactive leaf that Transform::Find returns. The lines below show
    // that a path may start with or without a slash and that a bare name matches below the root
    // too.
    EXPECT_EQ(scene.Find("leaf"), nullptr);
    EXPECT_EQ(scene.Find("root/mid"), &mid.sceneObject());
    EXPECT_EQ(scene.Find("/root/mid"), &mid.sceneObject());
    EXPECT_EQ(scene.Find("mid"), &mid.sceneObject());
}

TEST_F(TransformTest, ComponentQueriesSearchChildrenAndHonourInactive) {
    SceneObject& root = scene.CreateObject("root");
    SceneObject& hidden = scene.CreateObject("hidden", &root.transform());
    hidden.SetActive(false);
    SceneObject& shown = scene.CreateObject("shown", &hidden.transform());
    shown.SetLayer(5);
    EXPECT_EQ(root.GetComponentInChildren<Transform>(), &root.transform());
    // shown has its own flag set but sits under the inactive hidden, so both drop out and the root
    // alone is counted.
    EXPECT_EQ(root.GetComponentsInChildren<Transform>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Transform>(true).size(), 3u);
    EXPECT_EQ(hidden.GetComponentInChildren<Transform>(), nullptr);
    EXPECT_EQ(shown.GetComponentInParent<Transform>(true), &shown.transform());
    // 32 is one past the highest layer, 31, of a 32-bit mask.
    EXPECT_THROW(shown.SetLayer(32), ArgumentException);

    const nlohmann::json dump = scene.Dump();
    // The indices walk from root to hidden to shown; the dump includes inactive objects.
    EXPECT_EQ(dump[0]["children"][0]["children"][0]["name"], "shown");
    EXPECT_EQ(dump[0]["children"][0]["children"][0]["layer"], 5);
    EXPECT_EQ(dump[0]["children"][0]["activeSelf"], false);
    EXPECT_EQ(dump[0]["components"][0]["type"], "Transform");
}

namespace {
class PanelTransform : public Transform {};
}  // namespace

TEST_F(TransformTest, ATransformSubclassReplacesTheTransformKeepingPlacementAndChildren) {
    SceneObject& object = scene.CreateObject("panel");
    object.transform().SetLocalPosition({1, 2, 3});
    Transform& child = scene.CreateObject("child", &object.transform()).transform();

    // An object has exactly one transform, so adding a subclass replaces the present one.
    // Placement must carry over and the child must point to the new parent. Adding the same type
    // again returns the existing component.
    PanelTransform& panel = object.AddComponent<PanelTransform>();
    EXPECT_EQ(&object.transform(), &panel);
    EXPECT_EQ(panel.localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(child.parent(), &panel);
    EXPECT_EQ(&object.AddComponent<PanelTransform>(), &panel);
    EXPECT_EQ(object.GetComponents<Transform>().size(), 1u);
}

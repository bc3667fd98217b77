/*
 * Exercises the container that turns hazard polygons into meshes, grouped in the scene by layer
 * and category. A test adds layers, starts a build with UpdateCoordinates and then runs frames by
 * hand, which shows what is built inside the delivery itself and what only in later frames.
 * Results are read from the scene by name: a category object is "layer_category" and its meshes
 * are listed as "mesh_number:vertices". Other tests interrupt a build by a new delivery, hiding,
 * removal or destruction and check what is left.
 */
#include "layer_presentation/HazardAreaContainer.h"

#include <gtest/gtest.h>

#include <vector>

#include "layer_presentation/support/AreaContainerFixture.h"
#include "support/LogCapture.h"

using namespace platform;
using namespace QUVO_Base;
using lptest::AreaLayer;
using lptest::Fan;
using Names = std::vector<std::string>;

namespace {

using AreaContainerTest = lptest::AreaContainerFixture<>;

// By default 60 fans of 1000 vertices, 60000 in one category: each polygon is small, but together
// they need several meshes and so a build that spans frames.
std::vector<std::shared_ptr<HazardPolygonModel>> LargeCategory(int category, int polygons = 60) {
    std::vector<std::shared_ptr<HazardPolygonModel>> polys;
    for (int i = 0; i < polygons; ++i) polys.push_back(Fan(i, category, 1000));
    return polys;
}

}  // namespace

TEST_F(AreaContainerTest, CreationBuildsAnInactivePoolAndTheAreaGroupOnTheContainersLayer) {
    ASSERT_NE(Find("_poolContainer"), nullptr);
    EXPECT_FALSE(Find("_poolContainer")->sceneObject().activeSelf());
    EXPECT_EQ(Find("_poolContainer")->sceneObject().layer(), 5);
    EXPECT_TRUE(AreaGroup().sceneObject().activeSelf());
    EXPECT_EQ(AreaGroup().sceneObject().layer(), 5);
}

TEST_F(AreaContainerTest, EachCategoryGetsAnObjectAMaterialInItsColourAndMeshesNumberedAcrossTheLayer) {
    // The categories arrive as 1, 0, 1, 2, so the objects are expected in order of first
    // appearance and not by number. Colours are looked up by category: 0 takes "FF0000", 1 the
    // short form "00F", and 2 has no entry and stays white.
    container->AddLayer(AreaLayer(7, {Fan(1, 1, 3), Fan(2, 0, 4), Fan(3, 1, 3), Fan(4, 2, 3)}, {"FF0000", "00F"}));
    container->UpdateCoordinates(converter, std::nullopt);
    engine.RunFrames(5, 0.1);

    EXPECT_EQ(CategoryNames(), (Names{"7_1", "7_0", "7_2"}));
    EXPECT_EQ(Meshes("7_1"), Names{"mesh_1:6"});
    EXPECT_EQ(Meshes("7_0"), Names{"mesh_2:4"});
    EXPECT_EQ(Meshes("7_2"), Names{"mesh_3:3"});

    auto material = [&](const char* path) { return *Find(path)->sceneObject().GetComponent<MeshRenderer>()->material; };
    EXPECT_EQ(material("areaGrp/7_1/mesh_1").color, Color(0, 0, 1, 1));
    EXPECT_EQ(material("areaGrp/7_0/mesh_2").color, Color(1, 0, 0, 1));
    EXPECT_EQ(material("areaGrp/7_2/mesh_3").color, Color::white());
    EXPECT_EQ(material("areaGrp/7_0/mesh_2").shader().name(), "_QUVO_Base/StencilOverlayShader");
    EXPECT_EQ(Find("areaGrp/7_0/mesh_2")->sceneObject().layer(), 5);

    // Two polygons of one category share a mesh: the second's indices follow the first's vertices.
    const Mesh& joined = *Find("areaGrp/7_1/mesh_1")->sceneObject().GetComponent<MeshFilter>()->mesh;
    EXPECT_EQ(joined.triangles(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(joined.vertices()[0].x, 1395.0f);
    // The map plane is x and z: the second converted coordinate goes to z and the height stays 0.
    EXPECT_FLOAT_EQ(joined.vertices()[0].y, 0.0f);
    EXPECT_FLOAT_EQ(joined.vertices()[0].z, 355.0f);
    EXPECT_TRUE(joined.awaitsRelease()) << "nothing reads an area mesh back once it is drawn";
}

TEST_F(AreaContainerTest, ACategoryPastTheVertexCapIsSplitAndBuiltOneMeshPerPause) {
    container->AddLayer(AreaLayer(3, LargeCategory(0)));
    container->UpdateCoordinates(converter, std::nullopt);
    // No frame has run yet, so the first mesh is built within UpdateCoordinates itself. Whole
    // polygons are joined until the mesh is full: 26 + 26 + 8 fans of 1000 vertices make up the
    // 60.
    EXPECT_EQ(Meshes("3_0"), Names{"mesh_1:26000"});
    engine.RunFrame(0.1);
    EXPECT_EQ(Meshes("3_0"), (Names{"mesh_1:26000", "mesh_2:26000"}));
    engine.RunFrame(0.1);
    EXPECT_EQ(Meshes("3_0"), (Names{"mesh_1:26000", "mesh_2:26000", "mesh_3:8000"}));
}

TEST_F(AreaContainerTest, ManyCategoriesBelowTheCapPauseAFrameOnceFiftyThousandVerticesAreCopied) {
    std::vector<std::shared_ptr<HazardPolygonModel>> polys;
    // Taking i % 6 interleaves the categories, ten polygons and 10000 vertices each. No category
    // comes near the cap alone, so a pause can come only from a count kept across categories.
    for (int i = 0; i < 60; ++i) polys.push_back(Fan(i, i % 6, 1000));
    container->AddLayer(AreaLayer(4, polys));
    container->UpdateCoordinates(converter, std::nullopt);
    // The six category objects already exist at the first pause, while category 0 has no mesh yet.
    EXPECT_EQ(CategoryNames().size(), 6u);
    EXPECT_TRUE(Meshes("4_0").empty()) << "the delivery's frame copies 50 polygons and pauses";
    engine.RunFrame(0.1);
    EXPECT_EQ(Meshes("4_0"), Names{"mesh_1:10000"});
    engine.RunFrames(10, 0.1);
    for (int category = 0; category < 6; ++category) {
        // Mesh numbers run on through the layer, so category 0 holds mesh_1 and category 5 holds
        // mesh_6.
        EXPECT_EQ(Meshes("4_" + std::to_string(category)),
                  Names{"mesh_" + std::to_string(category + 1) + ":10000"});
    }
}

// The corners of every triangle drawn below the category object, mesh after mesh.
std::vector<Vector3> DrawnCorners(const Transform* category) {
    std::vector<Vector3> corners;
    // A null category yields an empty list, so an object that is missing shows up as a failed
    // comparison and not as a crash.
    for (std::size_t i = 0; category != nullptr && i < category->childCount(); ++i) {
        const Mesh& mesh = *category->GetChild(i).sceneObject().GetComponent<MeshFilter>()->mesh;
        // Resolving each index to its position makes the result independent of how vertices are
        // numbered and divided among meshes; only the triangles and their order count.
        for (const std::int32_t index : mesh.triangles()) corners.push_back(mesh.vertices()[index]);
    }
    return corners;
}

// The corners of the polygons' triangles converted in one go, as a single mesh would draw them.
std::vector<Vector3> UnslicedCorners(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys,
                                     const lptest::TestConverter& converter) {
    std::vector<Vector3> corners;
    for (const auto& poly : polys) {
        for (const int index : poly->indeces) {
            Vector2 pos;
            converter.Convert(poly->vertices[index].x, poly->vertices[index].y, pos);
            // Corners are laid out as the container does it, with height 0 and the second
            // coordinate in z, so the lists can be compared for equality.
            corners.emplace_back(pos.x, 0.0f, pos.y);
        }
    }
    return corners;
}

TEST_F(AreaContainerTest, APolygonLargerThanAMeshIsConvertedInPiecesOverFramesAndDrawsTheSameTriangles) {
    // One polygon of 60000 vertices, with small ones of the same category before and after it and
    // another category in between. This shows that cutting it up disturbs neither the order nor
    // the neighbours.
    const auto huge = Fan(2, 0, 60000);
    container->AddLayer(AreaLayer(7, {Fan(1, 0, 100), huge, Fan(3, 1, 10), Fan(4, 0, 50)}));
    container->UpdateCoordinates(converter, std::nullopt);
    // The delivery's frame converts one piece of the huge polygon, not all of it.
    EXPECT_EQ(Meshes("7_0"), Names{"mesh_1:25100"});
    // The first mesh holds the 100 vertices of the first fan and a piece of 25000. A conversion of
    // the whole polygon in this frame would count over 60000 here.
    EXPECT_LT(converter.converted, 30000);
    engine.RunFrames(10, 0.1);

    const Names meshes = Meshes("7_0");
    EXPECT_GE(meshes.size(), 3u);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const Mesh& mesh = *Find("areaGrp/7_0")->GetChild(i).sceneObject().GetComponent<MeshFilter>()->mesh;
        // The bound is twice the cap because a mesh that already holds vertices can still take in
        // a whole piece, as mesh_1 does above with 100 + 25000.
        EXPECT_LE(mesh.vertexCount(), 2 * HazardAreaContainer::meshMaxVtxCnt) << meshes[i];
    }
    EXPECT_EQ(DrawnCorners(Find("areaGrp/7_0")), UnslicedCorners({Fan(1, 0, 100), huge, Fan(4, 0, 50)}, converter));
    EXPECT_EQ(DrawnCorners(Find("areaGrp/7_1")), UnslicedCorners({Fan(3, 1, 10)}, converter));
}

TEST_F(AreaContainerTest, ARefreshOfNoHeldLayerStopsTheBuildAndKeepsTheMeshesMadeSoFar) {
    container->AddLayer(AreaLayer(3, LargeCategory(0)));
    container->UpdateCoordinates(converter, std::nullopt);
    // Layer 40 is not held, so this delivery ends the running build and has nothing to build in
    // its place. The layer stays at 26000 of its 60000 vertices however many frames follow.
    container->UpdateCoordinates(converter, std::vector<HazardLayerId>{HazardLayerId(40)});
    engine.RunFrames(5, 0.1);
    EXPECT_EQ(Meshes("3_0"), Names{"mesh_1:26000"});
}

TEST_F(AreaContainerTest, HidingStopsTheBuildAndShowingDoesNotRestartIt) {
    container->canObjectVisibleChange = false;
    container->AddLayer(AreaLayer(3, LargeCategory(0)));
    container->UpdateCoordinates(converter, std::nullopt);
    // Hiding falls between the first mesh and the second. Showing again brings back what was made
    // but does not resume the remaining 34000 vertices.
    container->SetVisibility(false);
    container->SetVisibility(true);
    engine.RunFrames(5, 0.1);
    EXPECT_EQ(Meshes("3_0"), Names{"mesh_1:26000"});
}

TEST_F(AreaContainerTest, ARebuildReusesThePooledMeshesAndRemovalReturnsThemAndDropsTheCategories) {
    container->AddLayer(AreaLayer(3, {Fan(1, 0, 3), Fan(2, 1, 3)}));
    container->UpdateCoordinates(converter, std::nullopt);
    engine.RunFrames(3, 0.1);
    // The addresses are kept because a new object could carry the same name; only an equal address
    // proves that the pooled object came back, and to the same category.
    const SceneObject* first = &Find("areaGrp/3_0/mesh_1")->sceneObject();
    const SceneObject* second = &Find("areaGrp/3_1/mesh_2")->sceneObject();

    container->UpdateCoordinates(converter, std::vector<HazardLayerId>{HazardLayerId(3)});
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(&Find("areaGrp/3_0/mesh_1")->sceneObject(), first);
    EXPECT_EQ(&Find("areaGrp/3_1/mesh_2")->sceneObject(), second);

    container->RemoveLayer(HazardLayerId(3));
    EXPECT_TRUE(CategoryNames().empty());
    // Both mesh objects now hang below the pool, ready for the next build, while the category
    // objects are gone.
    EXPECT_EQ(Find("_poolContainer")->childCount(), 2u);
    EXPECT_FALSE(Find("_poolContainer")->GetChild(0).sceneObject().activeSelf());
    EXPECT_TRUE(container->GetLayerIds().empty());
}

TEST_F(AreaContainerTest, ALayerWhoseTilesCoverTheZoomIsNotTriangulated) {
    // The tiles are given with a zoom of 16, so the polygons are expected only once the converter
    // reports 17 further down.
    auto tiles = std::make_shared<HazardTileLayerModel>("https://tiles/{zoom}/{x}/{y}.png", 0.5f, 16);
    container->AddLayer(AreaLayer(3, {Fan(1, 0, 3)}, {}, tiles));
    container->UpdateCoordinates(converter, std::nullopt);
    engine.RunFrames(3, 0.1);
    EXPECT_TRUE(CategoryNames().empty());
    // A count of zero shows that the layer is skipped before any conversion work, not merely left
    // undrawn.
    EXPECT_EQ(converter.converted, 0);

    converter.zoomLevel = 17;
    container->UpdateCoordinates(converter, std::nullopt);
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(Meshes("3_0"), Names{"mesh_1:3"});
}

TEST_F(AreaContainerTest, ALayerRemovedOrTheContainerDestroyedDuringItsBuildEndsTheBuildQuietly) {
    container->AddLayer(AreaLayer(3, LargeCategory(0)));
    container->AddLayer(AreaLayer(4, {Fan(1, 2, 3)}));
    container->UpdateCoordinates(converter, std::nullopt);
    // Layer 3 goes while its build is paused after the first mesh. The build has to step over it
    // and still reach layer 4, whose numbering starts at mesh_1 again.
    container->RemoveLayer(HazardLayerId(3));
    engine.RunFrames(5, 0.1);
    EXPECT_EQ(CategoryNames(), Names{"4_2"});
    EXPECT_EQ(Meshes("4_2"), Names{"mesh_1:3"});

    container->AddLayer(AreaLayer(3, LargeCategory(0)));
    container->UpdateCoordinates(converter, std::nullopt);
    // The container disappears under a paused build. The frames that follow give the build the
    // chance to touch destroyed objects, which the captured error log would reveal.
    Scene::DestroyImmediate(container->sceneObject());
    engine.RunFrames(5, 0.1);
    EXPECT_TRUE(testsupport::LogCapture::Current().Messages(LogLevel::Error).empty());
}

TEST_F(AreaContainerTest, UpdateLayerSwapsHeldModelsUntilAMissingEntry) {
    container->AddLayer(AreaLayer(1, {Fan(1, 0, 3)}));
    container->AddLayer(AreaLayer(2, {Fan(1, 0, 3)}));
    container->UpdateLayer(
        {AreaLayer(2, {Fan(1, 0, 5)}), AreaLayer(9, {Fan(1, 0, 3)}), nullptr, AreaLayer(1, {Fan(1, 0, 7)})});
    EXPECT_EQ(container->GetLayerIds().size(), 2u);
    container->UpdateCoordinates(converter, std::nullopt);
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(Meshes("1_0"), Names{"mesh_1:3"});
    EXPECT_EQ(Meshes("2_0"), Names{"mesh_1:5"});
}

TEST(ObjectUtilTest, SetLayerChildrenGivesTheWholeSubtreeTheLayer) {
    Engine engine;
    SceneObject& root = engine.scene().CreateObject("root");
    SceneObject& child = engine.scene().CreateObject("child", &root.transform());
    SceneObject& grandChild = engine.scene().CreateObject("grandChild", &child.transform());
    // An inactive object must receive the layer as well, or it would appear on the wrong one when
    // shown later.
    grandChild.SetActive(false);
    ObjectUtil::SetLayerChildren(root, 9);
    EXPECT_EQ(root.layer(), 9);
    EXPECT_EQ(child.layer(), 9);
    EXPECT_EQ(grandChild.layer(), 9);
}

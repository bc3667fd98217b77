/*
 * Checks the data that drawing works from: meshes, textures and materials. Meshes and textures
 * carry a version that grows with accepted edits, by which a renderer can tell whether its copy is
 * current. The mesh tests follow the data from editing through release to the renderer and on to
 * clearing, and refused edits must leave everything as it was.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Texture2D.h"

using namespace platform;

TEST(MeshTest, EditsBumpTheVersionAndKeepTheDataConsistent) {
    Mesh mesh;
    const auto start = mesh.version();
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {2, 0, -1}});
    mesh.SetTriangles({0, 1, 2});
    mesh.SetColors({Color::red(), Color::red(), Color::red()});
    EXPECT_GT(mesh.version(), start);
    // x runs from 0 to 2, y from 0 to 1 and z from -1 to 0, which gives this centre and the size
    // below.
    EXPECT_EQ(mesh.bounds().center, Vector3(1, 0.5f, -0.5f));
    EXPECT_EQ(mesh.bounds().size(), Vector3(2, 1, 1));

    const auto before = mesh.version();
    // Refused in turn: an index past the last vertex, a count that is not a multiple of three, a
    // negative index, one UV for three vertices, and a vertex list too short for the existing
    // triangles.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), ArgumentException);
    EXPECT_THROW(mesh.SetTriangles({0, 1}), ArgumentException);
    EXPECT_THROW(mesh.SetTriangles({0, -1, 2}), ArgumentException);
    EXPECT_THROW(mesh.SetUV({{0, 0}}), ArgumentException);
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}), ArgumentException);
    // An unchanged version means the renderer has no reason to upload again after a refused edit.
    EXPECT_EQ(mesh.version(), before);
    EXPECT_EQ(mesh.triangles().size(), 3u);

    // Growing from three to four vertices extends the colours to match, filling up with white.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(mesh.colors().size(), 4u);
    EXPECT_EQ(mesh.colors()[3], Color::white());
    mesh.RecalculateNormals();
    // Clockwise seen from -z faces -z, towards a camera looking along +z.
    EXPECT_EQ(mesh.normals()[0], Vector3(0, 0, -1));
    // Vertex 3 belongs to no triangle, so its normal stays zero.
    EXPECT_EQ(mesh.normals()[3], Vector3::zero());

    // Normals come from the geometry as it was when they were asked for, even when first read after a change.
    mesh.RecalculateNormals();
    // Reverses the winding after the normals were requested but before they are read. They must
    // still point to -z, and the vertex added next gets a zero normal.
    mesh.SetTriangles({0, 2, 1});
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 2, 2}});
    ASSERT_EQ(mesh.normals().size(), 5u);
    EXPECT_EQ(mesh.normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(mesh.normals()[4], Vector3::zero());
    const auto asked = mesh.version();
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.version(), asked);
    // Only a new request takes up the reversed winding, which turns the normal to +z.
    EXPECT_EQ(mesh.normals()[0], Vector3(0, 0, 1));
}

TEST(MeshTest, AMeshNobodyReadsLetsItsDataGoOnlyForTheVersionTheRendererHolds) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    const Vector3 size = mesh.bounds().size();
    // Release takes both the mark and the current version. This call lacks the mark, and the one
    // after marking passes an older version.
    mesh.ReleaseUploaded(mesh.version());
    EXPECT_TRUE(mesh.isReadable()) << "not marked";

    mesh.MarkNoLongerReadable();
    mesh.ReleaseUploaded(mesh.version() - 1);
    EXPECT_TRUE(mesh.isReadable()) << "the renderer holds an older version";
    const auto version = mesh.version();
    mesh.ReleaseUploaded(version);
    EXPECT_FALSE(mesh.isReadable());
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_TRUE(mesh.triangles().empty());
    // Counts and bounds outlive the vertex data, so the mesh can still be drawn and measured.
    EXPECT_EQ(mesh.vertexCount(), 4u);
    EXPECT_EQ(mesh.indexCount(), 6u);
    EXPECT_EQ(mesh.bounds().size(), size);
    EXPECT_EQ(mesh.version(), version) << "the renderer's copy is still the mesh's data";
    // Once released, edits and recalculations throw, even with empty input, until Clear makes the
    // mesh usable again.
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}), InvalidOperationException);
    EXPECT_THROW(mesh.SetTriangles({}), InvalidOperationException);
    EXPECT_THROW(mesh.RecalculateBounds(), InvalidOperationException);

    mesh.Clear();
    EXPECT_TRUE(mesh.isReadable());
    EXPECT_FALSE(mesh.awaitsRelease()) << "a cleared mesh is marked afresh by whoever fills it";
    EXPECT_EQ(mesh.vertexCount(), 0u);
    // Clearing raises the version, so the copy the renderer holds no longer passes for current.
    EXPECT_GT(mesh.version(), version);
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    EXPECT_EQ(mesh.indexCount(), 3u);
}

// The scene dump tells what is drawn: a mesh whose data only the renderer holds still has its triangles.
TEST(MeshTest, AReleasedMeshDumpsTheCountsItDraws) {
    Engine engine;
    auto& filter = engine.scene().CreateObject("area").AddComponent<MeshFilter>();
    filter.mesh = std::make_shared<Mesh>();
    filter.mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    filter.mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    filter.mesh->MarkNoLongerReadable();
    filter.mesh->ReleaseUploaded(filter.mesh->version());
    ASSERT_FALSE(filter.mesh->isReadable());
    nlohmann::json dump;
    filter.Dump(dump);
    EXPECT_EQ(dump["vertexCount"], 4);
    // Six indices make two triangles, counted although the index list itself is gone.
    EXPECT_EQ(dump["triangleCount"], 2);
}

// A pooled mesh waits cleared: it must not keep the memory of its last geometry.
TEST(MeshTest, ClearingFreesTheChannelsMemory) {
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>(3000));
    // Index 0 repeated is valid, and 3000 is a multiple of three, so the list is accepted.
    mesh.SetTriangles(std::vector<std::int32_t>(3000, 0));
    mesh.SetColors(std::vector<Color>(3000));
    mesh.RecalculateNormals();
    // Reading the normals makes sure that this channel is filled before Clear has to free it.
    ASSERT_EQ(mesh.normals().size(), 3000u);
    mesh.Clear();
    // Capacity is checked because an emptied vector may have size 0 and still hold its memory.
    EXPECT_EQ(mesh.vertices().capacity(), 0u);
    EXPECT_EQ(mesh.triangles().capacity(), 0u);
    EXPECT_EQ(mesh.colors().capacity(), 0u);
    EXPECT_EQ(mesh.normals().capacity(), 0u);
}

TEST(TextureTest, PixelZeroIsTheLowerLeftAndSizesMustMatch) {
    Texture2D texture(1, 2);
    texture.SetPixel(0, 0, Color::red());
    texture.SetPixel(0, 1, Color32(0, 0, 255, 128));
    // Lies outside the 1 by 2 texture and is ignored, which is why the version below is 2 and not
    // 3.
    texture.SetPixel(5, 5, Color::green());
    // Four bytes a pixel, bottom row first: red, then the half-transparent blue.
    EXPECT_EQ(texture.pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    // Reading outside clamps to the nearest pixel, here y = 1, whereas writing outside does
    // nothing.
    EXPECT_EQ(texture.GetPixel(0, 9), Color32(0, 0, 255, 128));
    EXPECT_EQ(texture.version(), 2u);

    // 2 * 2 * 4 = 16 bytes are needed, so 15 are refused. Likewise 3 by 1 below needs 12 and gets
    // 8, and the texture keeps its old size.
    EXPECT_THROW(Texture2D(2, 2, std::vector<std::uint8_t>(15)), ArgumentException);
    EXPECT_THROW(Texture2D(-1, 2), ArgumentException);
    EXPECT_THROW(texture.SetPixelData(3, 1, std::vector<std::uint8_t>(8)), ArgumentException);
    EXPECT_EQ(texture.width(), 1);
}

TEST(MaterialTest, ShadersAreFoundByNameAndSetTheQueue) {
    auto overlay = Material::Create("_QUVO_Base/StencilOverlayShader");
    EXPECT_EQ(overlay->shader().kind(), Shader::Kind::StencilOverlay);
    // The queue starts at the shader's default and can then be overridden on the material.
    EXPECT_EQ(overlay->renderQueue(), Shader::kTransparentQueue);
    overlay->SetRenderQueue(3100);
    EXPECT_EQ(overlay->renderQueue(), 3100);
    EXPECT_EQ(Material::Create("Unlit/Texture")->renderQueue(), Shader::kGeometryQueue);
    // An unknown name gives null from Find but an exception from Create.
    EXPECT_EQ(Shader::Find("Unlit/Nothing"), nullptr);
    EXPECT_THROW(Material::Create("Unlit/Nothing"), ArgumentException);
}

#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/math/Color32.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/CurlWebRequestService.h"
#include "platform/testing/LocalTileServer.h"
#include "platform/tilemap/TileMap.h"
#include "platform/tilemap/TileMath.h"
#include "platform/tilemap/TilesetControl.h"

namespace testsupport {

// A 512 x 512 pixel screen filled by a map of as many map pixels (one scene unit each), seen from above by an
// orthographic camera, with tiles from a local tile server. Frames pump the web requests, as the app's loop does.
class MapFixture {
  public:
    static constexpr float kSize = 512.0f;

    platform::Engine engine;
    std::shared_ptr<platform::CurlWebRequestService> web = std::make_shared<platform::CurlWebRequestService>();
    platform::LocalTileServer server;
    platform::SceneObject* mapObject = nullptr;
    platform::TileMap* map = nullptr;
    platform::TilesetControl* control = nullptr;
    platform::Camera* camera = nullptr;

    MapFixture();

    void Frame();
    void Frames(int count);
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 300);
    bool AllTilesSettled() const;

    // A press at one screen point (pixels from the lower left), moves to another over some frames, and a release.
    void Drag(platform::Vector2 from, platform::Vector2 to, int moveFrames = 4);

    // The colour the tile layer shows at a map pixel (from the top-left, y down), read from the drawn quads' own
    // textures: none where no tile is drawn.
    std::optional<platform::Color32> ColorAt(platform::Vector2 mapPixel) const;
    // The colour the served tile under a geographic point has at the map's zoom.
    static platform::Color32 TileColorAt(double lon, double lat, int zoom);
};

using namespace platform;

inline MapFixture::MapFixture() {
    engine.screen().SetSize(static_cast<int>(kSize), static_cast<int>(kSize));
    mapObject = &engine.scene().CreateObject("Map");
    map = &mapObject->AddComponent<TileMap>();
    control = &mapObject->AddComponent<TilesetControl>();
    control->mapPixelSize = {kSize, kSize};
    control->sizeInScene = {kSize, kSize};
    map->downloader().web = web;

    auto& cameraObject = engine.scene().CreateObject("MapCamera");
    camera = &cameraObject.AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kSize / 2;
    // Above the middle of the surface, looking down, with north up and east to the right of the screen.
    cameraObject.transform().SetPosition({-kSize / 2, 100.0f, kSize / 2});
    cameraObject.transform().LookAt({-kSize / 2, 0.0f, kSize / 2}, {0.0f, 0.0f, -1.0f});
    control->activeCamera = *camera;
}

inline void MapFixture::Frame() {
    if (web->RunningCount() > 0) {
        web->Wait(2);
    }
    web->Update();
    engine.RunFrame(1.0 / 30.0);
}

inline void MapFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

inline bool MapFixture::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Frame();
    }
    return done();
}

inline bool MapFixture::AllTilesSettled() const {
    for (const auto& tile : map->tileManager().tiles()) {
        if (tile->status == TileStatus::Loading) {
            return false;
        }
    }
    return !map->tileManager().tiles().empty() && map->downloader().RunningCount() == 0 &&
           map->downloader().QueuedCount() == 0;
}

inline void MapFixture::Drag(Vector2 from, Vector2 to, int moveFrames) {
    engine.input().QueuePointerMove(from);
    engine.input().QueueButton(0, true, from);
    Frame();
    for (int i = 1; i <= moveFrames; ++i) {
        engine.input().QueuePointerMove(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / moveFrames));
        Frame();
    }
    engine.input().QueueButton(0, false, to);
    Frame();
}

inline std::optional<Color32> MapFixture::ColorAt(Vector2 mapPixel) const {
    for (std::size_t i = 0; i < control->transform().childCount(); ++i) {
        SceneObject& quad = control->transform().GetChild(i).sceneObject();
        const auto* filter = quad.GetComponent<MeshFilter>();
        const auto* renderer = quad.GetComponent<MeshRenderer>();
        if (!quad.activeSelf() || quad.name != "Tile" || !filter || !renderer || !renderer->material->mainTexture) {
            continue;
        }
        // Corners in order: top-left, top-right, bottom-right, bottom-left of the quad.
        const auto& v = filter->mesh->vertices();
        const auto& uv = filter->mesh->uv();
        const float left = -v[0].x, top = v[0].z, right = -v[2].x, bottom = v[2].z;
        if (mapPixel.x < left || mapPixel.x >= right || mapPixel.y < top || mapPixel.y >= bottom) {
            continue;
        }
        const float fx = (mapPixel.x - left) / (right - left);
        const float fy = (mapPixel.y - top) / (bottom - top);
        const float u = uv[0].x + (uv[2].x - uv[0].x) * fx;
        const float w = uv[0].y + (uv[2].y - uv[0].y) * fy;
        const Texture2D& texture = *renderer->material->mainTexture;
        return texture.GetPixel(static_cast<int>(u * texture.width()), static_cast<int>(w * texture.height()));
    }
    return std::nullopt;
}

inline Color32 MapFixture::TileColorAt(double lon, double lat, int zoom) {
    const glm::dvec2 tile = TileMath::LonLatToTile({lon, lat}, zoom);
    return LocalTileServer::ColorOf(zoom, static_cast<int>(std::floor(tile.x)), static_cast<int>(std::floor(tile.y)));
}

}  // namespace testsupport

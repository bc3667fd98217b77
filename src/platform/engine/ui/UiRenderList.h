#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/Canvas.h"

namespace platform {

class Graphic;
class Scene;
class Text;

// What the UI draws in one frame, for the renderer: the root canvases in draw order, each with its graphics in
// draw order (scene order below the canvas). Canvases drawn by a camera come first, grouped by camera in camera
// depth order, and belong to that camera's pass (after its scene items, clipped to pixelRect); overlays come last
// and draw over everything. Corners are screen pixels from the lower left: lower left, upper left, upper right,
// lower right. Pointers are valid until the scene changes.
class UiRenderList {
  public:
    struct Item {
        enum class Kind { Image, RawImage, Text };
        Kind kind = Kind::Image;
        const Graphic* graphic = nullptr;
        std::array<Vector2, 4> corners{};
        std::array<Vector3, 4> worldCorners{};
        // The graphic's colour with its tint and the canvas groups' alpha.
        Color color;
        // Null draws a plain rectangle of the colour (a text is rasterised by the renderer).
        std::shared_ptr<Texture2D> texture;
        // The part of the texture over the corners, in texture coordinates.
        Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
        // For texts: the settings, and the box in pixels to lay the text out in.
        const Text* text = nullptr;
        Vector2 pixelSize;
        int layer = 0;
    };
    struct CanvasBatch {
        const Canvas* canvas = nullptr;
        Canvas::RenderMode renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
        // The camera whose pass draws the batch; null for an overlay.
        const Camera* camera = nullptr;
        Rect pixelRect;
        int sortingOrder = 0;
        std::vector<Item> items;
    };

    // Fits the screen canvases to the current screen first.
    static std::vector<CanvasBatch> Collect(const Scene& scene);

  private:
    static CanvasBatch CollectCanvas(Canvas& canvas);
    static bool Describe(const Graphic& graphic, Item& item);
};

}  // namespace platform

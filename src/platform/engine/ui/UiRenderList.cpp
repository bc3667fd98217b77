/*
 * Turns a scene's canvases into batches of items that a renderer can draw without knowing the UI
 * classes. Collect fits each root canvas, gathers its batch through CollectCanvas and then orders
 * the batches by camera pass. CollectCanvas has Describe fill in an item in local space, and then
 * carries its corners to world space and on to the screen.
 */
#include "platform/engine/ui/UiRenderList.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace platform {

namespace {

std::array<Vector3, 4> CornersOf(const Rect& local) {
    return {Vector3(local.xMin(), local.yMin()), Vector3(local.xMin(), local.yMax()),
            Vector3(local.xMax(), local.yMax()), Vector3(local.xMax(), local.yMin())};
}

}  // namespace

std::vector<UiRenderList::CanvasBatch> UiRenderList::Collect(const Scene& scene) {
    std::vector<CanvasBatch> batches;
    for (Canvas* canvas : Canvas::RootCanvases(scene)) {
        // Must come before the batch is collected, since the corners and pixelRect are read from
        // the fitted canvas.
        canvas->UpdateRootRect();
        batches.push_back(CollectCanvas(*canvas));
    }
    // Camera passes in depth order, then the overlays; sorting order and scene order hold within each.
    std::vector<const Camera*> cameras;
    for (const Camera* camera : Camera::AllCameras(scene)) {
        cameras.push_back(camera);
    }
    // With two cameras, canvases of the first get 0, of the second 1, of a camera outside the list
    // 2, and overlays 3. Overlays therefore sort last and stay distinct from the 2s, which are
    // erased below.
    const auto passOf = [&cameras](const CanvasBatch& batch) {
        const auto at = std::find(cameras.begin(), cameras.end(), batch.camera);
        return batch.camera == nullptr ? cameras.size() + 1 : static_cast<std::size_t>(at - cameras.begin());
    };
    // The sort has to be stable, because canvases of equal pass keep the order in which
    // RootCanvases gave them.
    std::stable_sort(batches.begin(), batches.end(),
                     [&](const CanvasBatch& a, const CanvasBatch& b) { return passOf(a) < passOf(b); });
    // A camera canvas whose camera is not drawing draws nothing.
    std::erase_if(batches, [&](const CanvasBatch& batch) { return batch.camera && passOf(batch) == cameras.size(); });
    return batches;
}

UiRenderList::CanvasBatch UiRenderList::CollectCanvas(Canvas& canvas) {
    CanvasBatch batch;
    batch.canvas = &canvas;
    batch.renderMode = canvas.renderMode;
    batch.camera = canvas.eventCamera();
    batch.pixelRect = canvas.pixelRect();
    batch.sortingOrder = canvas.sortingOrder;
    for (const Graphic* graphic : canvas.DrawnGraphics()) {
        Item item;
        if (!Describe(*graphic, item)) {
            continue;
        }
        // On entry worldCorners still holds the local corners from Describe; each is overwritten
        // by its world position, from which the screen corner follows.
        for (std::size_t i = 0; i < 4; ++i) {
            item.worldCorners[i] = graphic->transform().TransformPoint(item.worldCorners[i]);
            item.corners[i] = canvas.WorldToScreenPoint(item.worldCorners[i]);
        }
        // Corners 0 and 3 span the bottom edge, 0 and 1 the left one, so this is width and height
        // even when the graphic is rotated.
        item.pixelSize = {Vector2::Distance(item.corners[0], item.corners[3]),
                          Vector2::Distance(item.corners[0], item.corners[1])};
        batch.items.push_back(std::move(item));
    }
    return batch;
}

// Fills in what the kind of graphic draws, with its corners in local space; false for what draws nothing.
bool UiRenderList::Describe(const Graphic& graphic, Item& item) {
    item.graphic = &graphic;
    item.color = graphic.DrawColor();
    item.layer = graphic.sceneObject().layer();
    item.worldCorners = CornersOf(graphic.rectTransform()->rect());
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        item.kind = Item::Kind::Image;
        // Replaces the full rectangle set above, which raw images and texts keep.
        item.worldCorners = CornersOf(image->DrawRect());
        item.texture = image->activeSprite() ? image->activeSprite()->texture : nullptr;
        item.uvRect = image->UvRect();
        return true;
    }
    if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
        item.kind = Item::Kind::RawImage;
        item.texture = raw->texture;
        item.uvRect = raw->uvRect;
        return true;
    }
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        item.kind = Item::Kind::Text;
        item.text = text;
        return !text->text.empty();
    }
    return false;
}

}  // namespace platform

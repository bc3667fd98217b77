/*
 * Loads a legend picture asynchronously and shows it in a raw image at its own proportions.
 * LoadLegendImage stores the path, and StartLoading turns it into a routine, either at once or
 * later from OnEnable when the object was inactive. An empty texture on imgLegend marks that no
 * picture is shown, and OnEnable relies on that to decide whether to load.
 */
#include "layer_presentation/HazardLegendController.h"

#include "layer_presentation/VerticalPlacement.h"
#include "pelmolib/TextureUtility.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/WebRequest.h"

namespace QUVO_Base {

void HazardLegendController::Awake() {
    if (!imgLegend) {
        imgLegend = sceneObject().GetComponent<platform::RawImage>();
    }
    if (!aspectFitter) {
        aspectFitter = sceneObject().GetComponent<platform::ProportionFitter>();
    }
    rectTransform_ = dynamic_cast<platform::RectTransform*>(&transform());
    // Comes last because it dereferences imgLegend, which may only just have been looked up.
    ClearImage();
}

void HazardLegendController::LoadLegendImage(const std::string& filePath) {
    ClearDisp();
    ClearImage();
    legendFilePath_ = filePath;
    StartLoading();
}

// A hidden legend (the camera view alone over a flood-depth layer) cannot load, and hiding it stops a load: it
// loads its picture when it shows again.
void HazardLegendController::OnEnable() {
    // A failed load also leaves the texture empty, so enabling the object again retries the same
    // path.
    if (!imgLegend->texture && !loadImgDisp.IsRunning()) {
        StartLoading();
    }
}

void HazardLegendController::StartLoading() {
    if (legendFilePath_.empty() || !sceneObject().activeInHierarchy()) {
        return;
    }
    // The path is copied into the routine, so a later change of legendFilePath_ does not alter a
    // load under way.
    loadImgDisp = StartRoutine(
        [this, filePath = legendFilePath_](platform::CancellationToken token) { return LoadImage(filePath, token); });
}

void HazardLegendController::ClearImage() {
    imgLegend->texture.reset();
    imgLegend->SetEnabled(false);
}

void HazardLegendController::ClearDisp() {
    loadImgDisp.Stop();
    loadImgDisp = platform::RoutineHandle();
}

void HazardLegendController::SetPositionY(float posY, float anchorMinY, float anchorMaxY) {
    VerticalPlacement::SetPositionY(*rectTransform_, posY, anchorMinY, anchorMaxY);
}

platform::Task<> HazardLegendController::LoadImage(std::string filePath, platform::CancellationToken token) {
    std::shared_ptr<platform::Texture2D> texture;
    try {
        const platform::WebResponse response = co_await webRequests->SendAsync(
            platform::WebRequest(platform::WebRequest::ToAbsoluteUri(filePath), platform::WebRequest::kMaxPictureBytes),
            token);
        texture = PelmoLib::Views::Utils::TextureUtility::ConvertByteToTexture(response.data, false,
                                                                               platform::TextureWrapMode::Clamp);
    } catch (const platform::HttpException&) {
        // The image stays cleared and disabled, as LoadLegendImage left it.
        co_return;
    } catch (const platform::ArgumentException&) {
        co_return;
    }
    if (texture == nullptr) {
        co_return;
    }
    imgLegend->texture = texture;
    imgLegend->SetEnabled(true);
    // The casts keep the fraction: 300 by 200 pixels gives 1.5, where integer division would give
    // 1.
    aspectFitter->aspectRatio = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
}

}  // namespace QUVO_Base

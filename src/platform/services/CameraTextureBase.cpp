/*
 * Holds one Texture2D for the stream's whole life, so whoever took it from Texture sees each
 * delivered frame.
 */
#include "platform/services/CameraTextureBase.h"

namespace platform {

CameraTextureBase::CameraTextureBase(int requestedFps)
    : texture_(std::make_shared<Texture2D>(kPlaceholderSize, kPlaceholderSize)), requestedFps_(requestedFps) {
    texture_->name = "CameraTexture";
    texture_->wrapMode = TextureWrapMode::Clamp;
}

void CameraTextureBase::Play() {
    if (playing_) return;
    // Set before the hook runs, so a Play called from within OnPlay returns at once.
    playing_ = true;
    OnPlay();
}

void CameraTextureBase::Stop() {
    if (!playing_) return;
    playing_ = false;
    OnStop();
}

void CameraTextureBase::Deliver(int width, int height, std::vector<std::uint8_t>& rgba) {
    texture_->SwapPixelData(width, height, rgba);
}

}  // namespace platform

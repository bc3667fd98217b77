/*
 * Shows a picture that is either handed in or loaded from a path, and hides the image object while
 * there is none. Both ways meet in SetIconTexture, which clears the old picture, stores the new
 * one and applies the remembered scale. A running load is held in loadImageDisposable, which a new
 * path, OnDestroy and the destructor stop.
 */
#include "pelmolib/SizeFixedIcon.h"

#include "pelmolib/TextureUtility.h"
#include "platform/core/Exceptions.h"
#include "platform/services/WebRequest.h"

namespace PelmoLib::Views {

SizeFixedIcon::~SizeFixedIcon() { loadImageDisposable.Stop(); }

platform::Color SizeFixedIcon::GetColor() const { return RawImg_Icon ? RawImg_Icon->color : platform::Color::white(); }

void SizeFixedIcon::SetColor(const platform::Color& color) {
    if (RawImg_Icon) {
        RawImg_Icon->color = color;
    }
}

std::shared_ptr<platform::Texture2D> SizeFixedIcon::IconTexture() const {
    return RawImg_Icon ? RawImg_Icon->texture : nullptr;
}

void SizeFixedIcon::SetIconTexture(std::shared_ptr<platform::Texture2D> texture) {
    // Clearing also deactivates the image object, so a null texture leaves the icon hidden. The
    // parameter holds its own reference, so passing the texture already on show works.
    DestroyIconTexture();
    if (!RawImg_Icon) {
        return;
    }
    RawImg_Icon->texture = std::move(texture);
    if (RawImg_Icon->texture != nullptr) {
        SetSizeScale(_sizeScale);
        RawImg_Icon->sceneObject().SetActive(true);
    }
}

void SizeFixedIcon::SetSizeScale(float scale) {
    // Kept even without a picture: a scale of 2 set early reaches the transform once
    // SetIconTexture has a texture and calls back here.
    _sizeScale = scale;
    if (rectTrans && IconTexture() != nullptr) {
        transform().SetLocalScale({scale, scale, scale});
    }
}

void SizeFixedIcon::SetIconFilePath(const std::string& path) {
    // Stopped first, so that an earlier load cannot put its picture over the one now asked for.
    loadImageDisposable.Stop();
    DestroyIconTexture();
    if (path.empty() || webRequests == nullptr) {
        return;
    }
    loadImageDisposable = platform::RoutineHandle::Start(
        [this, path](platform::CancellationToken token) { return LoadImage(path, token); });
}

// The path is taken by value because the coroutine outlives the call that started it.
platform::Task<> SizeFixedIcon::LoadImage(std::string path, platform::CancellationToken token) {
    std::shared_ptr<platform::Texture2D> texture;
    try {
        const platform::WebResponse response = co_await webRequests->SendAsync(
            platform::WebRequest(platform::WebRequest::ToAbsoluteUri(path), platform::WebRequest::kMaxPictureBytes),
            token);
        texture = Utils::TextureUtility::ConvertByteToTexture(response.data, false, platform::TextureWrapMode::Clamp);
    } catch (const platform::HttpException&) {
        // The icon stays hidden, as SetIconFilePath left it.
        co_return;
    } catch (const platform::ArgumentException&) {
        co_return;
    }
    SetIconTexture(texture);
    // Has to follow SetIconTexture, which resets loadTexture while clearing the old picture.
    loadTexture = texture;
}

void SizeFixedIcon::DestroyIconTexture() {
    loadTexture.reset();
    if (RawImg_Icon) {
        RawImg_Icon->texture.reset();
        RawImg_Icon->sceneObject().SetActive(false);
    }
}

void SizeFixedIcon::SelectIcon() { OnIconSeleted.Raise(sceneObject(), pickString); }

void SizeFixedIcon::OnPointerClick(platform::PointerEventData& eventData) {
    (void)eventData;
    SelectIcon();
}

void SizeFixedIcon::Awake() {
    SizeFixedBase::Awake();
    if (!RawImg_Icon) {
        throw platform::NullReferenceException("RawImage is null");
    }
    if (RawImg_Icon->texture == nullptr) {
        RawImg_Icon->sceneObject().SetActive(false);
    }
}

void SizeFixedIcon::OnEnable() {
    // This override replaces the base version, so the pivot update is repeated here.
    UpdateLayoutPos();
    SetSizeScale(_sizeScale);
}

void SizeFixedIcon::OnDestroy() {
    OnIconSeleted.Clear();
    StopAllRoutines();
    DestroyIconTexture();
    loadImageDisposable.Stop();
}

}  // namespace PelmoLib::Views

/*
 * Shows a picture at a scaled size and reports its selection. A file path starts a routine that
 * reads the bytes, waits a frame and passes the new texture to SetIconTexture, which replaces the
 * old one, applies the scale and shows the object. Clicks lead to SelectIcon, at once or after a
 * pair, depending on the select type.
 */
#include "pelmolib/FixScreenIcon.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pelmolib/TextureUtility.h"
#include "platform/core/Delays.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace PelmoLib::Views {

platform::Color FixScreenIcon::GetColor() const { return rawImgIcon ? rawImgIcon->color : platform::Color::white(); }

void FixScreenIcon::SetColor(const platform::Color& color) {
    if (rawImgIcon) {
        rawImgIcon->color = color;
    }
}

std::shared_ptr<platform::Texture2D> FixScreenIcon::IconTexture() const {
    return rawImgIcon ? rawImgIcon->texture : nullptr;
}

void FixScreenIcon::SetIconTexture(std::shared_ptr<platform::Texture2D> texture) {
    // This also hides the object, so passing a null texture leaves the icon hidden.
    DestroyIconTexture();
    if (!rawImgIcon) {
        return;
    }
    rawImgIcon->texture = std::move(texture);
    if (rawImgIcon->texture != nullptr) {
        // Must follow the assignment, because SetSizeScale resizes only when a texture is present.
        SetSizeScale(_sizeScale);
        rawImgIcon->sceneObject().SetActive(true);
    }
}

void FixScreenIcon::SetSizeScale(float scale) {
    _sizeScale = scale;
    if (rectTrans && IconTexture() != nullptr) {
        SetSize(iconWidth, iconHeight);
    }
}

void FixScreenIcon::SetSize(float width, float height) {
    // The unscaled size is stored, so repeated scale changes do not build up on each other.
    iconWidth = width;
    iconHeight = height;
    if (rectTrans) {
        rectTrans->SetSizeDelta({width * _sizeScale, height * _sizeScale});
    }
}

void FixScreenIcon::SetIconFilePath(const std::string& path) {
    // Stopping the earlier load keeps an older file from replacing the newer picture.
    loadImageDisposable.Stop();
    loadImageDisposable = platform::RoutineHandle::Start(
        [this, path](platform::CancellationToken token) { return LoadImage(path, token); });
}

platform::Task<> FixScreenIcon::LoadImage(std::string path, platform::CancellationToken token) {
    std::error_code error;
    // With the error code argument, a file system error counts as a missing file instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        DestroyIconTexture();
        co_return;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    co_await platform::NextFrame(token);
    // An empty file leaves the current picture in place, unlike a missing one.
    if (!bytes.empty()) {
        SetIconTexture(Utils::TextureUtility::ConvertByteToTexture(bytes, false, platform::TextureWrapMode::Clamp));
    }
    // Applies only when both sizes are negative: a 64 by 32 picture at scale 0.5 gets a 32 by 16
    // rectangle. The stored 64 and 32 then also hold for pictures loaded later.
    if (iconWidth < 0 && iconHeight < 0) {
        if (const auto texture = IconTexture()) {
            SetSize(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        }
    }
}

// The icon's textures are its own, so they go with it.
void FixScreenIcon::DestroyIconTexture() {
    if (rawImgIcon) {
        rawImgIcon->texture.reset();
        rawImgIcon->sceneObject().SetActive(false);
    }
}

void FixScreenIcon::SelectIcon() {
    platform::EngineLog::Info("-------OnIconClick:" + pickString);
    OnIconSeleted.Raise(sceneObject(), pickString);
}

void FixScreenIcon::OnPointerClick(platform::PointerEventData& eventData) {
    (void)eventData;
    switch (selectType) {
        case SelectType::Click:
            SelectIcon();
            return;
        case SelectType::DoubleClick: {
            ++clickCount;
            const double now = engine().time().time;
            const double delta = std::abs(now - lastTimeClick);
            lastTimeClick = now;
            platform::EngineLog::Info("-------OnPointerClick:" + std::to_string(clickCount) +
                                      " delta=" + std::to_string(delta));
            // Clicks at 10.0 and 10.5 s select on the second and reset the count. Had the second
            // come at 11.5 s, the count would fall back to 1, so that click can open a new pair.
            // The count check keeps a single click soon after time zero from selecting.
            if (delta < kDoubleClickSeconds && clickCount > 1) {
                SelectIcon();
                lastTimeClick = 0.0;
                clickCount = 0;
            } else if (delta >= kDoubleClickSeconds && clickCount > 1) {
                clickCount = 1;
            }
            return;
        }
        case SelectType::None:
            return;
    }
}

void FixScreenIcon::Awake() {
    FixScreenObjectBase::Awake();
    if (!rawImgIcon) {
        throw platform::NullReferenceException("RawImage is null");
    }
    if (rawImgIcon->texture == nullptr) {
        rawImgIcon->sceneObject().SetActive(false);
    } else {
        // A picture present from the start keeps its laid-out size, which replaces any width and
        // height set before.
        const platform::Vector2 size = rectTrans->rect().size();
        iconWidth = size.x;
        iconHeight = size.y;
    }
}

void FixScreenIcon::OnEnable() {
    UpdateLayoutPos();
    SetSizeScale(_sizeScale);
}

void FixScreenIcon::OnDestroy() {
    OnIconSeleted.Clear();
    StopAllRoutines();
    // The load stops before the texture is dropped, so it cannot put a new one on afterwards.
    loadImageDisposable.Stop();
    DestroyIconTexture();
}

}  // namespace PelmoLib::Views

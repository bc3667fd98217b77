#pragma once

#include <memory>
#include <string>

#include "pelmolib/SizeFixedBase.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/core/math/Color.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/IPointerClickHandler.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/services/IWebRequestService.h"

namespace PelmoLib::Views {

// A facility icon on a camera-facing canvas: a picture scaled by SizeScale that reports clicks with its pick
// string. Textures given through SetIconTexture are shared and never destroyed here; only a picture the icon
// loaded itself from a file is.
class SizeFixedIcon : public SizeFixedBase, public platform::IPointerClickHandler {
  public:
    // Required; set in the scene.
    platform::Ref<platform::RawImage> RawImg_Icon;
    // Reads the files named by SetIconFilePath; set in the scene.
    std::shared_ptr<platform::IWebRequestService> webRequests;
    // (this icon's object, its pick string)
    platform::Event<platform::SceneObject&, const std::string&> OnIconSeleted;

    ~SizeFixedIcon() override;

    platform::Color GetColor() const;
    void SetColor(const platform::Color& color);
    std::shared_ptr<platform::Texture2D> IconTexture() const;
    void SetIconTexture(std::shared_ptr<platform::Texture2D> texture);
    float SizeScale() const { return _sizeScale; }
    void SetSizeScale(float scale);
    // Cancels a running load and starts reading the picture file; an empty path only clears the picture.
    void SetIconFilePath(const std::string& path);
    const std::string& PickString() const { return pickString; }
    void SetPickString(std::string value) { pickString = std::move(value); }

    void SelectIcon();
    void OnPointerClick(platform::PointerEventData& eventData) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void DestroyIconTexture();
    platform::Task<> LoadImage(std::string path, platform::CancellationToken token);

    float _sizeScale = 1.0f;
    std::shared_ptr<platform::Texture2D> loadTexture;
    platform::RoutineHandle loadImageDisposable;
    std::string pickString;
};

}  // namespace PelmoLib::Views

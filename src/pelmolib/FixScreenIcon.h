#pragma once

#include <memory>
#include <string>

#include "pelmolib/FixScreenObjectBase.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/IPointerClickHandler.h"
#include "platform/engine/ui/RawImage.h"

namespace PelmoLib::Views {

// A screen-fixed icon whose size is given in canvas units (or taken from its picture), selected by a click or a
// double click. It owns every texture it shows.
class FixScreenIcon : public FixScreenObjectBase, public platform::IPointerClickHandler {
  public:
    enum class SelectType { None = 0, Click = 1, DoubleClick = 2 };
    // Two clicks closer than this are a double click.
    static constexpr float kDoubleClickSeconds = 0.75f;

    SelectType selectType = SelectType::Click;
    // Required.
    platform::Ref<platform::RawImage> rawImgIcon;
    // Negative: the loaded picture's size.
    float iconWidth = -1.0f;
    float iconHeight = -1.0f;
    platform::Event<platform::SceneObject&, const std::string&> OnIconSeleted;

    platform::Color GetColor() const;
    void SetColor(const platform::Color& color);
    std::shared_ptr<platform::Texture2D> IconTexture() const;
    void SetIconTexture(std::shared_ptr<platform::Texture2D> texture);
    float SizeScale() const { return _sizeScale; }
    void SetSizeScale(float scale);
    void SetSize(float width, float height);
    // Loads the picture file; a file that does not exist clears the picture.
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

    double lastTimeClick = 0.0;
    int clickCount = 0;
    float _sizeScale = 1.0f;
    platform::RoutineHandle loadImageDisposable;
    std::string pickString;
};

}  // namespace PelmoLib::Views

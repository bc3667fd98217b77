#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/IPointerClickHandler.h"
#include "platform/engine/ui/Selectable.h"

namespace platform {

class Image;
class Text;

// A choice among options. The caption shows the chosen option's text and picture; a click opens a list of the
// options under it (over the rest of its canvas, with a blocker behind that closes it), and choosing one sets the
// value and raises onValueChanged. The value is the option's index, clamped into the options; 0 without options.
class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    Event<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& added);
    void ClearOptions();
    // Shows the chosen option on the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }

    void OnPointerClick(PointerEventData& eventData) override;

    void Dump(nlohmann::json& out) const override;

  protected:
    void OnDisable() override;

  private:
    void Set(int value, bool notify);
    void CreateItem(RectTransform& list, int index, float height);

    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

}  // namespace platform

#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// The selected facility's name, its distance and, where the view has a heading, an arrow towards it. Tapping the
// name or the info button asks for the facility's page when it has one.
class IconNamePanel : public platform::Component {
  public:
    // Set in the scene.
    platform::Ref<platform::Text> txtName;
    platform::Ref<platform::Text> txtDistance;
    platform::Ref<platform::Button> btnInfo;

    // The user asked for the facility's page.
    platform::Event<> OnSelected;

    void Selected();
    void SetIconName(const std::string& name);
    bool CanSelectable() const { return canSelectable; }
    void SetCanSelectable(bool value);
    bool isDistanseArrowVisible() const { return _isDistanseArrowVisible; }
    void SetIsDistanseArrowVisible(bool value);
    // distance in whole metres; direction in degrees relative to the heading, clockwise, in -180 ... 180.
    void SetDistance(int distance, float direction);
    void SetPositionY(float posY, float anchorMinY, float anchorMaxY);

  protected:
    void Awake() override;

  private:
    static std::string DistanceText(int distance);
    static std::string WithArrow(const std::string& text, float direction);

    int distance = 0;
    float direction = 0.0f;
    bool canSelectable = false;
    bool _isDistanseArrowVisible = false;
};

}  // namespace QUVO_Base

#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"

namespace PelmoLib::Views {

// A marker on a UI rectangle whose pivot follows its layout position (0-8: upper left ... lower right).
class SizeFixedBase : public platform::Component {
  public:
    // Taken from the same object at creation when not set.
    platform::Ref<platform::RectTransform> rectTrans;
    int layoutPos = 0;

    int LayoutPosition() const { return layoutPos; }
    void SetLayoutPosition(int value);

    // Sets the pivot from layoutPos; values outside 0-8 leave it as it is.
    virtual void UpdateLayoutPos();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
};

}  // namespace PelmoLib::Views

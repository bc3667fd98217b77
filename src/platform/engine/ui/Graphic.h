#pragma once

#include "platform/core/math/Color.h"
#include "platform/engine/Component.h"

namespace platform {

class Canvas;
class RectTransform;

// The base of everything a canvas draws over its RectTransform: a colour, whether it catches pointer rays, and the
// tint that button transitions cross-fade to (multiplied with the colour when drawn).
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas that draws this graphic, or null when it is on none.
    Canvas* canvas() const;

    Color tint() const { return tint_; }
    // Moves the tint to target over duration seconds of frame time (at once for 0 or less); with useAlpha false the
    // tint keeps its alpha. A new fade replaces the running one.
    void CrossFadeColor(Color target, float duration, bool useAlpha);

    // color × tint, with the alpha of the canvas groups above.
    Color DrawColor() const;

    void Dump(nlohmann::json& out) const override;

  protected:
    void OnDisable() override;

  private:
    void StopFade();

    Color tint_ = Color::white();
    RoutineHandle fade_;
};

}  // namespace platform

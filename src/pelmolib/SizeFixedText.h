/*
 * Plugs a text and a background image into the FixedLabel template through two overridden
 * accessors, which read the scene references at each call.
 */
#pragma once

#include "pelmolib/FixedLabel.h"
#include "pelmolib/SizeFixedBase.h"

namespace PelmoLib::Views {

// A size-fixed label.
class SizeFixedText : public FixedLabel<SizeFixedBase> {
  public:
    // Required.
    platform::Ref<platform::Text> Txt_SizeFixed;
    platform::Ref<platform::Image> Img_Bg;

  protected:
    platform::Text* LabelText() const override { return Txt_SizeFixed.Get(); }
    platform::Image* LabelBackground() const override { return Img_Bg.Get(); }
};

}  // namespace PelmoLib::Views

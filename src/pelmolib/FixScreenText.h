/*
 * Joins the label behaviour to the screen-fixed base and hands it the text and background to work
 * on.
 */
#pragma once

#include "pelmolib/FixScreenObjectBase.h"
#include "pelmolib/FixedLabel.h"

namespace PelmoLib::Views {

// A screen-fixed label.
class FixScreenText : public FixedLabel<FixScreenObjectBase> {
  public:
    // Required.
    platform::Ref<platform::Text> txtSizeFixed;
    // Required too: the label's Start throws while it is null.
    platform::Ref<platform::Image> imgBg;

  protected:
    platform::Text* LabelText() const override { return txtSizeFixed.Get(); }
    platform::Image* LabelBackground() const override { return imgBg.Get(); }
};

}  // namespace PelmoLib::Views

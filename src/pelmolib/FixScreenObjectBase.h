#pragma once

#include "pelmolib/SizeFixedBase.h"

namespace PelmoLib::Views {

// The base of the screen-fixed markers: a UI rectangle whose pivot follows its layout position, as a size-fixed
// marker's does.
class FixScreenObjectBase : public SizeFixedBase {};

}  // namespace PelmoLib::Views

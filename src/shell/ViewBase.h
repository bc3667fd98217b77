#pragma once

#include "shell/ElementBase.h"

namespace PelmoLib::Views {

// A panel or view inside a window.
class ViewBase : public ElementBase {};

}  // namespace PelmoLib::Views

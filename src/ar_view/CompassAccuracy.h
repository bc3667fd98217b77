#pragma once

namespace QUVO_Base {

// How far the compass can be trusted; None while there is nothing recent to judge by.
enum class CompassAccuracy { None = 0, Good = 1, Fair = 2, Poor = 3 };

}  // namespace QUVO_Base

#pragma once

#include <string>

namespace platform {

// The value with exactly `decimals` digits after a '.', whatever the process locale ("1.50", "-0.25").
std::string FormatFixed(double value, int decimals);

}  // namespace platform

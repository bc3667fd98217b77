#pragma once

#include <tsl/ordered_map.h>

#include <string>

namespace QUVO_Base {

// Language name ("English", "Japanese", ...) to a text, in the order the database lists them.
using LanguageTexts = tsl::ordered_map<std::string, std::string>;

}  // namespace QUVO_Base

#pragma once

#include <memory>
#include <string>

#include "platform/engine/Sprite.h"

namespace menutest {

// The localised pictures and string tables of the menu tests, in a folder of their own that the shared
// localisation repository reads. English has every picture; Japanese has its own "menu/flood.png" and "menu/top.png".
class MenuTestPictures {
  public:
    // Sets the repository up once for the whole test binary, in English.
    static void Install();
    // The picture the repository serves for the name in the current language.
    static std::shared_ptr<platform::Sprite> Picture(const std::string& resourceName);
};

}  // namespace menutest

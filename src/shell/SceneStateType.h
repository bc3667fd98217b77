#pragma once

#include <cstdint>
#include <string_view>

namespace QUVO_Base {

// The screen states of the application's one scene.
enum class SceneStateType : std::int32_t { None = 0, Init = 1, TopMenu = 2, HazardMap = 3, Error = 4 };

// The enumerator's name, as the transition log lines write it.
constexpr std::string_view SceneStateTypeName(SceneStateType type) {
    switch (type) {
        case SceneStateType::Init:
            return "Init";
        case SceneStateType::TopMenu:
            return "TopMenu";
        case SceneStateType::HazardMap:
            return "HazardMap";
        case SceneStateType::Error:
            return "Error";
        case SceneStateType::None:
            break;
    }
    return "None";
}

}  // namespace QUVO_Base

/*
 * Turns the nested scene dump into one flat array, parents before their children, and gives each
 * entry its full path, effective active state and screen rectangle. Build runs Flatten on each
 * root and adds the frame and screen data; Write saves Build's result as indented text.
 */
#include "app/SceneDumpWriter.h"

#include <fstream>

#include "app/ObjectPath.h"
#include "app/ScreenRectLocator.h"

namespace QUVO_Base {

namespace {

using nlohmann::json;

// [x, y, width, height] in pixels from the top left, as script points and screenshots count.
json ScreenRectOf(const platform::SceneObject& object, int screenHeight) {
    const auto rect = ScreenRectLocator::Find(object);
    if (!rect) {
        return nullptr;
    }
    // Flips y, which the locator counts from the bottom: on a screen 720 high, a top edge at 700
    // becomes y = 20.
    return json::array({rect->x, static_cast<float>(screenHeight) - rect->yMax(), rect->width, rect->height});
}

// The dump's children come in the order of the object's children, so both are walked together.
void Flatten(const json& node, const platform::SceneObject& object, const std::string& parentPath, bool parentActive,
             int screenHeight, json& out) {
    const std::string name = ObjectPath::Escape(node.value("name", ""));
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // A missing activeSelf counts as active; one inactive ancestor makes everything below it
    // inactive.
    const bool active = parentActive && node.value("activeSelf", true);
    json entry = json::object();
    entry["path"] = path;
    for (const auto& [key, value] : node.items()) {
        if (key != "children") entry[key] = value;
    }
    entry["activeInHierarchy"] = active;
    entry["screenRect"] = active ? ScreenRectOf(object, screenHeight) : json(nullptr);
    out.push_back(std::move(entry));
    // value() returns a copy, which the const reference keeps alive; a node without children gives
    // an empty array and ends the recursion.
    const json& children = node.value("children", json::array());
    for (std::size_t i = 0; i < children.size(); ++i) {
        Flatten(children[i], object.transform().GetChild(i).sceneObject(), path, active, screenHeight, out);
    }
}

}  // namespace

json SceneDumpWriter::Build(platform::Engine& engine, const DesktopDevice* device) {
    json objects = json::array();
    const json roots = engine.scene().Dump();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        // Dump entries and live roots are paired by index, so the scene must not change between
        // Dump and this loop.
        Flatten(roots[i], engine.scene().GetRoot(i), "", true, engine.screen().height(), objects);
    }
    json dump = {{"frame", engine.time().frameCount},
                 {"screen", {{"width", engine.screen().width()}, {"height", engine.screen().height()}}},
                 {"objects", std::move(objects)}};
    if (device != nullptr) {
        dump["device"] = device->Dump();
    }
    return dump;
}

bool SceneDumpWriter::Write(const std::string& path, platform::Engine& engine, const DesktopDevice* device) {
    std::ofstream out(path, std::ios::trunc);
    out << Build(engine, device).dump(2) << "\n";
    // Flushing before the check brings out errors in buffered writes; a failed open also leaves
    // the stream false.
    return static_cast<bool>(out.flush());
}

}  // namespace QUVO_Base

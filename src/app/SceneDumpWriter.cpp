#include "app/SceneDumpWriter.h"

#include <fstream>

namespace QUVO_Base {

namespace {

using nlohmann::json;

void Flatten(const json& node, const std::string& parentPath, bool parentActive, json& out) {
    const std::string name = node.value("name", "");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const bool active = parentActive && node.value("activeSelf", true);
    json entry = json::object();
    entry["path"] = path;
    for (const auto& [key, value] : node.items()) {
        if (key != "children") entry[key] = value;
    }
    entry["activeInHierarchy"] = active;
    out.push_back(std::move(entry));
    for (const json& child : node.value("children", json::array())) {
        Flatten(child, path, active, out);
    }
}

}  // namespace

json SceneDumpWriter::Build(platform::Engine& engine) {
    json objects = json::array();
    for (const json& root : engine.scene().Dump()) {
        Flatten(root, "", true, objects);
    }
    return {{"frame", engine.time().frameCount},
            {"screen", {{"width", engine.screen().width()}, {"height", engine.screen().height()}}},
            {"objects", std::move(objects)}};
}

bool SceneDumpWriter::Write(const std::string& path, platform::Engine& engine) {
    std::ofstream out(path, std::ios::trunc);
    out << Build(engine).dump(2) << "\n";
    return static_cast<bool>(out.flush());
}

}  // namespace QUVO_Base

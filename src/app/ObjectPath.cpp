/*
 * Converts between object names and escaped paths: Names undoes what Escape adds, and Find looks
 * up the object by the names it splits from a path.
 */
#include "app/ObjectPath.h"

namespace QUVO_Base {

std::vector<std::string> ObjectPath::Names(std::string_view path) {
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    // Starting with one empty name means an empty path gives one empty name, and "a//b" keeps an
    // empty name in the middle.
    std::vector<std::string> names(1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        // So "a\/b" is the single name "a/b", while a backslash at the very end is kept as it is.
        const bool escape = path[i] == '\\' && i + 1 < path.size() && (path[i + 1] == '/' || path[i + 1] == '\\');
        if (escape) {
            names.back() += path[++i];
        } else if (path[i] == '/') {
            names.emplace_back();
        } else {
            names.back() += path[i];
        }
    }
    return names;
}

std::string ObjectPath::Escape(std::string_view name) {
    std::string escaped;
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

platform::SceneObject* ObjectPath::Find(const platform::Scene& scene, std::string_view path) {
    const auto names = Names(path);
    // The views point into names, which has to outlive the search.
    const std::vector<std::string_view> views(names.begin(), names.end());
    return scene.FindByNames(views);
}

}  // namespace QUVO_Base

/*
 * Turns a project into a zip that holds one database and the files it refers to. Build collects
 * the project's files, renders raster layers into more files, checks that every referenced picture
 * and tile set is among them, writes the database layer by layer, and zips the lot. The map from
 * package name to file on disk is carried through these steps, so each one sees what the earlier
 * ones added. Working files stay beside the output until the zip is written and are then removed.
 */
#include "tools/hazardmap-data/PackageBuilder.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/HazardDatabaseWriter.h"
#include "tools/hazardmap-data/PackageWriter.h"
#include "tools/hazardmap-data/RasterTiler.h"

namespace QUVO_Base::DataTool {

namespace {

using nlohmann::json;
using Files = std::map<std::string, std::filesystem::path>;

// Removes a working file, and SQLite's journal beside it, however the build ends.
struct TemporaryFile {
    std::filesystem::path path;
    ~TemporaryFile() {
        // The overloads with an error code do not throw, which matters because this destructor can
        // run while an exception from the build is on its way out.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(path.string() + "-journal", ignored);
    }
};

// Removes a working folder however the build ends.
struct TemporaryFolder {
    std::filesystem::path path;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one is found everywhere
// and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// An empty path means that no picture is set. Otherwise the path must be in the package as written
// or with "{lang}" replaced by one of the language names; one match is enough.
void CheckPackaged(const std::string& path, const Files& files, const std::string& where) {
    if (path.empty()) {
        return;
    }
    bool found = files.contains(path);
    for (const char* language : ProjectFile::languageNames) {
        found = found || files.contains(ReplaceAll(path, "{lang}", language));
    }
    if (!found) {
        throw platform::FormatException("project: " + where + ": \"" + path + "\" is not among the package files");
    }
}

void CheckTiles(const ProjectFile::Layer& layer, const Files& files, const std::string& where) {
    if (!layer.tiles) {
        return;
    }
    // The fixed part of the URL ends at the first brace: "tiles/{z}/{x}/{y}.png" gives "tiles/".
    // Without a brace the whole URL is the prefix.
    const std::string prefix = layer.tiles->url.substr(0, layer.tiles->url.find('{'));
    // The map is sorted by name, so lower_bound lands on the first name that starts with the
    // prefix, if there is one, such as "tiles/5/28/12.png". Looking at that single entry is
    // enough.
    const auto first = files.lower_bound(prefix);
    if (first == files.end() || !first->first.starts_with(prefix)) {
        throw platform::FormatException("project: " + where + ": no tiles below \"" + prefix +
                                        "\" in the package files");
    }
}

// Has to run after RenderRasters, because tiles rendered from a raster count as package files. For
// sub-layers only the legend and tiles are checked; WriteAttributes writes no icons for them
// either.
void CheckPictures(const ProjectFile& project, const Files& files) {
    for (const auto& layer : project.layers) {
        const std::string where = "layer " + std::to_string(layer.id);
        CheckPackaged(layer.legend, files, where);
        CheckTiles(layer, files, where);
        for (const auto& category : layer.categories) {
            CheckPackaged(category.icon, files, where);
            CheckPackaged(category.selIcon, files, where);
        }
        for (const auto& sub : layer.subLayers) {
            CheckPackaged(sub.legend, files, "layer " + std::to_string(sub.id));
            CheckTiles(sub, files, "layer " + std::to_string(sub.id));
        }
    }
}

// Joins the colours in category order: "#f00" and "#0f0" give "#f00/#0f0".
std::string JoinColors(const ProjectFile::Layer& layer) {
    std::string colors;
    for (const auto& category : layer.categories) {
        colors += (colors.empty() ? "" : "/") + category.color;
    }
    return colors;
}

// A layer without a source must have a raster, which is read here without a check.
std::filesystem::path RelativeSource(const ProjectFile::Layer& layer) {
    return layer.source.empty() ? std::filesystem::path(layer.raster->source) : std::filesystem::path(layer.source);
}

// Adds the rendered tiles to the package files, for layers and their sub-layers alike. The tile
// files must outlive this call, as the map keeps only their paths.
void RenderRasters(const ProjectFile& project, const std::filesystem::path& folder, Files& files,
                   BuildReport& report) {
    const auto render = [&](const ProjectFile::Layer& layer) {
        if (!layer.raster) {
            return;
        }
        const auto tiles = RasterTiler::Render(*layer.raster, project.folder, folder);
        if (tiles.empty()) {
            throw platform::FormatException("project: layer " + std::to_string(layer.id) + ": " +
                                            layer.raster->source + " paints no tile: no pixel has a colour");
        }
        for (const auto& [name, path] : tiles) {
            // emplace leaves an existing entry alone and says so, which turns a name clash into an
            // error; assigning would silently replace the project's own file.
            if (!files.emplace(name, path).second) {
                throw platform::FormatException("project: layer " + std::to_string(layer.id) + ": tile \"" + name +
                                                "\" is also one of the project's files");
            }
        }
        BuildReport::Layer& entry = report.Entry(layer.id);
        entry.tiles = tiles.size();
        entry.minZoom = layer.raster->minZoom;
        entry.maxZoom = layer.raster->maxZoom;
    };
    for (const auto& layer : project.layers) {
        render(layer);
        std::for_each(layer.subLayers.begin(), layer.subLayers.end(), render);
    }
}

}  // namespace

// Expands the project's list of files and folders into single files, named relative to the project
// folder. The map is keyed by that name, so a file listed both by itself and through its folder is
// packed once.
Files PackageBuilder::CollectFiles(const ProjectFile& project) {
    Files files;
    for (std::string entry : project.files) {
        // The loop variable is a copy that can be trimmed: "icons/" becomes "icons" before it is
        // checked and looked up.
        while (entry.ends_with("/")) {
            entry.pop_back();
        }
        if (!PackageWriter::IsSafeEntryName(entry)) {
            throw platform::FormatException("project: files: \"" + entry +
                                            "\" is not a relative path inside the project");
        }
        const auto path = project.folder / entry;
        if (std::filesystem::is_regular_file(path)) {
            files[entry] = path;
        } else if (std::filesystem::is_directory(path)) {
            for (const auto& item : std::filesystem::recursive_directory_iterator(path)) {
                if (item.is_regular_file()) {
                    // generic_string gives forward slashes on every platform, the separator zip
                    // entry names use.
                    files[std::filesystem::relative(item.path(), project.folder).generic_string()] = item.path();
                }
            }
        } else {
            throw platform::IOException("project: files: \"" + entry + "\" does not exist");
        }
    }
    return files;
}

PackageBuilder::Result PackageBuilder::Build(const ProjectFile& project, const std::filesystem::path& outDir,
                                             const Options& options) {
    Files files = CollectFiles(project);
    std::filesystem::create_directories(outDir);
    // Declared outside the database block, so that the tiles still exist when PackageWriter reads
    // them; the same goes for the database file below.
    const TemporaryFolder tiles{outDir / (project.name + ".tiles.part")};
    std::filesystem::remove_all(tiles.path);
    Result result;
    RenderRasters(project, tiles.path, files, result.report);
    CheckPictures(project, files);
    const TemporaryFile database{outDir / (project.name + ".db.part")};
    // A leftover from an interrupted build has to go first, since HazardDatabaseWriter refuses a
    // path that exists.
    std::filesystem::remove(database.path);
    {
        // The inner block ends the writer's life before the database is zipped and before its file
        // is removed.
        HazardDatabaseWriter writer(database.path.string());
        PackageBuilder builder(project, writer, options, result.report);
        for (const auto& layer : project.layers) {
            builder.WriteLayer(layer);
        }
        // Written ahead of the check for problems, so the report is there even when refused
        // features make the build fail.
        if (!options.reportPath.empty()) {
            result.report.Write(options.reportPath);
        }
        const auto& problems = builder.features_.Problems();
        // Problems of all layers are gathered first, so one failed build lists every refused
        // feature. Throwing here skips Commit, and no zip is written.
        if (!problems.empty() && !options.skipInvalid) {
            std::string message = std::to_string(problems.size()) + " features cannot be written:";
            for (const auto& problem : problems) {
                message += "\n  " + problem;
            }
            throw platform::FormatException(message);
        }
        writer.Commit();
        result.skipped = problems;
    }
    // The database comes first in the zip, followed by the files in name order.
    std::vector<PackageWriter::Entry> entries{{project.name + ".db", database.path}};
    for (const auto& [name, source] : files) {
        entries.push_back({name, source});
    }
    result.zipPath = outDir / (project.name + ".zip");
    PackageWriter::Write(result.zipPath, entries);
    return result;
}

// The numeric value of the layer's kind goes into the database, so renumbering that enum would
// change the meaning of stored data. Sub-layers are linked to their parent and get attributes, but
// their own source is not read here. A layer without a source has no features to write.
void PackageBuilder::WriteLayer(const ProjectFile::Layer& layer) {
    writer_.SetHazardType(layer.id, static_cast<int>(layer.kind));
    WriteAttributes(layer, layer.id);
    for (const auto& sub : layer.subLayers) {
        writer_.SetSubLayer(layer.id, sub.id);
        WriteAttributes(sub, layer.id);
    }
    if (!layer.source.empty()) {
        features_.Write(layer, project_.folder, report_.Entry(layer.id));
    }
    WriteMeta(layer);
}

void PackageBuilder::WriteMeta(const ProjectFile::Layer& layer) {
    const std::filesystem::path source = RelativeSource(layer);
    std::string name = source.generic_string();
    if (!layer.sourceLayer.empty()) {
        name += " layer " + layer.sourceLayer;
    }
    // The name given in the project wins. Otherwise the relative source path is used, with the
    // source layer if there is one, as in "data/zones.gpkg layer rivers".
    writer_.SetLayerMeta(layer.id, "source", layer.meta.source.empty() ? name : layer.meta.source);
    // A file's last change says when it was copied, not when its data were surveyed: no date then, which the app
    // shows as unknown.
    if (!layer.meta.date.empty()) {
        writer_.SetLayerMeta(layer.id, "date", layer.meta.date);
    }
    if (!layer.meta.version.empty()) {
        writer_.SetLayerMeta(layer.id, "version", layer.meta.version);
    }
}

// parentId equals the layer's own id for a top-level layer and differs for a sub-layer. Icon
// attributes are written for top-level layers only, one row for each category, with the position
// in the list as the category number.
void PackageBuilder::WriteAttributes(const ProjectFile::Layer& layer, int parentId) {
    if (layer.kind == ProjectFile::Kind::Icon) {
        for (size_t i = 0; layer.id == parentId && i < layer.categories.size(); ++i) {
            const auto& category = layer.categories[i];
            writer_.AddPointLayerAttribute(layer.id, static_cast<int>(i), category.icon, category.selIcon,
                                           category.page);
        }
        return;
    }
    // Written for every kind except icons. The row is keyed by layer id, so ids must be unique
    // across layers and sub-layers together.
    writer_.SetPolygonLayerAttribute(layer.id, JoinColors(layer), layer.legend, layer.customData);
    if (layer.tiles) {
        writer_.SetTileLayerAttribute(layer.id, layer.tiles->url, layer.tiles->zoom, layer.tiles->alpha);
    }
    // The kind is part of the loop condition, so the loop does nothing for other kinds. Categories
    // without texts get no entry; the rest are stored under "category.0", "category.1" and so on,
    // by position.
    for (size_t i = 0; layer.kind == ProjectFile::Kind::Area && i < layer.categories.size(); ++i) {
        if (!layer.categories[i].texts.is_null()) {
            writer_.SetLayerMeta(layer.id, "category." + std::to_string(i), layer.categories[i].texts.dump());
        }
    }
    // Unlike the area texts above, every category gets a row, because its depth is needed even
    // when it has no texts; a null value is then stored as the JSON text null.
    for (size_t i = 0; layer.kind == ProjectFile::Kind::FloodDepthArea && i < layer.categories.size(); ++i) {
        writer_.AddFdInfo(layer.id, static_cast<int>(i), layer.categories[i].depth, layer.categories[i].texts.dump());
    }
}

}  // namespace QUVO_Base::DataTool

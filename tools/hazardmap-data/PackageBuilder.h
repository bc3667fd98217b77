#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/hazardmap-data/ProjectFile.h"

namespace QUVO_Base::DataTool {

class HazardDatabaseWriter;
class PolygonTriangulator;

// Builds a package from a project: OUT_DIR/NAME.zip with NAME.db at its top level and the project's files, and
// OUT_DIR/NAME.zip.sha256. Features that cannot be written (bad geometry, unknown category) are reported with their
// index; unless skipInvalid is set, any of them fails the build and nothing is written.
class PackageBuilder {
  public:
    struct LayerCount {
        int layerId;
        size_t items;  // polygons (one per polygon part) or points
    };

    struct Result {
        std::filesystem::path zipPath;
        std::vector<std::string> skipped;
        std::vector<LayerCount> counts;
    };

    static Result Build(const ProjectFile& project, const std::filesystem::path& outDir, bool skipInvalid);

    // The project's files by their name in the package.
    static std::map<std::string, std::filesystem::path> CollectFiles(const ProjectFile& project);

  private:
    PackageBuilder(const ProjectFile& project, HazardDatabaseWriter& writer) : project_(project), writer_(writer) {}

    void WriteLayer(const ProjectFile::Layer& layer);
    void WriteAttributes(const ProjectFile::Layer& layer, int parentId);
    size_t WriteAreaFeatures(const ProjectFile::Layer& layer, PolygonTriangulator& triangulator);
    size_t WritePointFeatures(const ProjectFile::Layer& layer);

    const ProjectFile& project_;
    HazardDatabaseWriter& writer_;
    std::vector<std::string> problems_;
    std::vector<LayerCount> counts_;
};

}  // namespace QUVO_Base::DataTool

#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/hazardmap-data/BuildReport.h"
#include "tools/hazardmap-data/FeatureWriter.h"
#include "tools/hazardmap-data/ProjectFile.h"

namespace QUVO_Base::DataTool {

class HazardDatabaseWriter;

// Builds a package from a project: OUT_DIR/NAME.zip with NAME.db at its top level, the project's files and the
// overlay tiles rendered from its rasters, and OUT_DIR/NAME.zip.sha256. Features that cannot be written (bad
// geometry, unknown category) are reported with their id; unless skipInvalid is set, any of them fails the build and
// nothing is written. Invalid geometry is repaired unless strict is set, which refuses it.
class PackageBuilder {
  public:
    struct Options {
        bool skipInvalid = false;
        bool strict = false;
        std::filesystem::path reportPath;  // the JSON report, written even when features fail the build
    };

    struct Result {
        std::filesystem::path zipPath;
        std::vector<std::string> skipped;
        BuildReport report;  // items: polygons (one per polygon part) or points
    };

    static Result Build(const ProjectFile& project, const std::filesystem::path& outDir, const Options& options);

    // The project's files by their name in the package.
    static std::map<std::string, std::filesystem::path> CollectFiles(const ProjectFile& project);

  private:
    PackageBuilder(const ProjectFile& project, HazardDatabaseWriter& writer, const Options& options,
                   BuildReport& report)
        : project_(project),
          writer_(writer),
          features_(writer, options.strict ? PolygonTriangulator::Invalid::Refuse : PolygonTriangulator::Invalid::Repair),
          report_(report) {}

    void WriteLayer(const ProjectFile::Layer& layer);
    void WriteAttributes(const ProjectFile::Layer& layer, int parentId);
    void WriteMeta(const ProjectFile::Layer& layer);

    const ProjectFile& project_;
    HazardDatabaseWriter& writer_;
    FeatureWriter features_;
    BuildReport& report_;
};

}  // namespace QUVO_Base::DataTool

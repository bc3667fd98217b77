#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/hazardmap-data/BuildReport.h"
#include "tools/hazardmap-data/PolygonTriangulator.h"
#include "tools/hazardmap-data/ProjectFile.h"

namespace QUVO_Base::DataTool {

class HazardDatabaseWriter;

// Writes the features of one layer's source into the database: areas as triangle meshes, icons as points, each with
// its category and sub-layer categories. Features that cannot be written are refused with their id, never dropped
// silently; what happened to every feature goes into the layer's report.
class FeatureWriter {
  public:
    FeatureWriter(HazardDatabaseWriter& writer, PolygonTriangulator::Invalid invalid)
        : writer_(writer), invalid_(invalid) {}

    // Throws platform::IOException or platform::FormatException when the source cannot be read at all.
    void Write(const ProjectFile::Layer& layer, const std::filesystem::path& folder, BuildReport::Layer& report);

    // "SOURCE: feature ID: why", one per refused feature, in source order.
    const std::vector<std::string>& Problems() const { return problems_; }

  private:
    HazardDatabaseWriter& writer_;
    PolygonTriangulator::Invalid invalid_;
    PolygonTriangulator triangulator_;
    std::vector<std::string> problems_;
};

}  // namespace QUVO_Base::DataTool

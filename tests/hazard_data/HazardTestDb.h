#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace hazardtest {

// A folder below the system's temporary folder, removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Writes a hazard database with the full schema, row by row, for the tests.
class HazardTestDb {
  public:
    using LonLat = std::pair<double, double>;

    explicit HazardTestDb(const std::string& path);
    ~HazardTestDb();
    HazardTestDb(const HazardTestDb&) = delete;
    HazardTestDb& operator=(const HazardTestDb&) = delete;

    static std::vector<std::uint8_t> VtxBlob(const std::vector<LonLat>& vertices);
    static std::vector<std::uint8_t> TriBlob(const std::vector<std::int32_t>& indices);

    // Runs statements on an existing database file (to break a fixture on purpose).
    static void ExecOn(const std::string& path, const std::string& sql);
    // The bytes of a database file made in memory by the schema (unless withSchema is false) and the statements,
    // as a package carries it.
    static std::string FileBytes(const std::string& sql = "", bool withSchema = true);

    void Exec(const std::string& sql);
    // Inserts the row and its index entry (the given box, else the vertices' box); returns the row id.
    int AddPolygon(int layerId, int ctgry, const std::vector<std::uint8_t>& vtx,
                   const std::vector<std::uint8_t>& triIdx, double minLon, double maxLon, double minLat, double maxLat);
    int AddPolygon(int layerId, int ctgry, const std::vector<LonLat>& vertices,
                   const std::vector<std::int32_t>& indices);
    // A rectangle as two triangles.
    int AddBox(int layerId, int ctgry, double minLon, double minLat, double maxLon, double maxLat);
    void AddPolySub(int polyId, int subLayerId, int subCtgry);
    void AddSubLayer(int layerId, int subLayerId);
    int AddPoint(int layerId, int ctgry, double lon, double lat, const std::string& title, const std::string& infos);
    void AddPointSub(int pntId, int subLayerId, int subCtgry);
    void AddPolyAttr(int layerId, const std::string& clr, const std::string& legend);
    void AddPointAttr(int layerId, int ctgry, const std::string& icon, const std::string& selIcon,
                      const std::string& customData);
    void AddFdInfo(int layerId, int ctgry, double depth, const std::string& infos);
    void AddTileAttr(int layerId, const std::string& tileUrl, int zoom, double alpha);
    void SetType(int layerId, int hzType);
    void Close();

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace hazardtest

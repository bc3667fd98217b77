#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A source of map tiles: an id and its map types, each a title and a URL template whose labels "{zoom}", "{x}"
// and "{y}" take the tile's zoom, column and row. A map type is selected by "<id>.<title>", in any case.
class TileProvider {
  public:
    struct MapType {
        std::string title;
        std::string urlTemplate;
    };

    explicit TileProvider(std::string id) : id_(std::move(id)) {}

    const std::string& id() const { return id_; }
    const std::vector<MapType>& mapTypes() const { return mapTypes_; }
    void AppendMapType(std::string title, std::string urlTemplate);
    // The map type whose full name equals fullName ignoring case, or null.
    const MapType* FindMapType(std::string_view fullName) const;

    static std::string FormatUrl(std::string_view urlTemplate, int zoom, int x, int y);
    static std::string ToLower(std::string_view text);

  private:
    std::string id_;
    std::vector<MapType> mapTypes_;
};

}  // namespace platform

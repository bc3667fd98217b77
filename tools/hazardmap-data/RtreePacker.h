#pragma once

#include <string>

#include "tools/hazardmap-data/SqliteDatabase.h"

namespace QUVO_Base::DataTool {

// Rewrites the nodes of a two-dimensional R*Tree as a packed tree: its entries in row-id order (the writer's spatial
// order) fill the leaves one after another, and each level above packs the one below alike. A box query then walks
// fewer, fuller nodes and meets the row ids in rising order, which SQLite sorts and looks up faster. The entries keep
// the boxes SQLite stored for them, so every query finds the same rows.
class RtreePacker {
  public:
    // Within the caller's transaction; the table must have the columns (id, min_x, max_x, min_y, max_y).
    static void Pack(SqliteDatabase& db, const std::string& table);
};

}  // namespace QUVO_Base::DataTool

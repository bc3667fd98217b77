#include "tools/hazardmap-data/RtreePacker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

namespace {

// One cell of a node: a row id (in a leaf) or a child node number, and its box as SQLite stores it (32-bit floats).
struct Cell {
    std::int64_t id = 0;
    std::array<float, 4> box{};  // min_x, max_x, min_y, max_y
};

// The node format of SQLite's R*Tree: big-endian numbers; a 2-byte depth (the root only) and a 2-byte cell count,
// then per cell an 8-byte id and four 4-byte coordinates.
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kCellBytes = 8 + 4 * 4;

template <class T>
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
    }
}

std::vector<std::uint8_t> NodeBytes(std::size_t nodeBytes, int depth, std::span<const Cell> cells) {
    std::vector<std::uint8_t> bytes(nodeBytes, 0);
    PutBigEndian(bytes, 0, static_cast<std::uint16_t>(depth));
    PutBigEndian(bytes, 2, static_cast<std::uint16_t>(cells.size()));
    std::size_t at = kHeaderBytes;
    for (const Cell& cell : cells) {
        PutBigEndian(bytes, at, static_cast<std::uint64_t>(cell.id));
        for (std::size_t i = 0; i < 4; ++i) {
            PutBigEndian(bytes, at + 8 + 4 * i, std::bit_cast<std::uint32_t>(cell.box[i]));
        }
        at += kCellBytes;
    }
    return bytes;
}

Cell Enclosing(std::int64_t node, std::span<const Cell> cells) {
    Cell parent{node, cells.front().box};
    for (const Cell& cell : cells) {
        parent.box[0] = std::min(parent.box[0], cell.box[0]);
        parent.box[1] = std::max(parent.box[1], cell.box[1]);
        parent.box[2] = std::min(parent.box[2], cell.box[2]);
        parent.box[3] = std::max(parent.box[3], cell.box[3]);
    }
    return parent;
}

std::vector<Cell> Entries(SqliteDatabase& db, const std::string& table) {
    auto select = db.Prepare("SELECT * FROM \"" + table + "\" ORDER BY 1");
    if (select.ColumnCount() != 5) {
        throw platform::ArgumentException(table + " is no two-dimensional R*Tree");
    }
    std::vector<Cell> cells;
    while (select.Step()) {
        cells.push_back({select.Integer(0),
                         {static_cast<float>(select.Double(1)), static_cast<float>(select.Double(2)),
                          static_cast<float>(select.Double(3)), static_cast<float>(select.Double(4))}});
    }
    return cells;
}

std::size_t RootBytes(SqliteDatabase& db, const std::string& table) {
    auto root = db.Prepare("SELECT length(data) FROM \"" + table + "_node\" WHERE nodeno = 1");
    if (!root.Step()) {
        throw platform::ArgumentException(table + " has no root node");
    }
    return static_cast<std::size_t>(root.Integer(0));
}

// SQLite's own check of the written nodes against the table, before the caller commits: a package never ships
// an index that could answer a query wrongly.
void Check(SqliteDatabase& db, const std::string& table) {
    auto check = db.Prepare("SELECT rtreecheck('" + table + "')");
    const std::string verdict = check.Step() ? check.Text(0) : std::string();
    if (verdict != "ok") {
        throw platform::InvalidOperationException("the packed index " + table + " fails its check: " + verdict);
    }
}

}  // namespace

void RtreePacker::Pack(SqliteDatabase& db, const std::string& table) {
    const std::size_t nodeBytes = RootBytes(db, table);
    const std::size_t capacity = (nodeBytes - kHeaderBytes) / kCellBytes;
    std::vector<Cell> level = Entries(db, table);
    db.Execute("DELETE FROM \"" + table + "_node\"; DELETE FROM \"" + table + "_parent\"; DELETE FROM \"" + table +
               "_rowid\"");
    auto insertNode = db.Prepare("INSERT INTO \"" + table + "_node\" (nodeno, data) VALUES (?, ?)");
    auto insertParent = db.Prepare("INSERT INTO \"" + table + "_parent\" (nodeno, parentnode) VALUES (?, ?)");
    auto insertRowid = db.Prepare("INSERT INTO \"" + table + "_rowid\" (rowid, nodeno) VALUES (?, ?)");
    std::int64_t nextNode = 2;  // 1 is the root
    for (int depth = 0;; ++depth) {
        // Nodes of near equal fill, so that no last node is left nearly empty.
        const std::size_t nodes = std::max<std::size_t>(1, (level.size() + capacity - 1) / capacity);
        std::vector<Cell> above;
        for (std::size_t n = 0, first = 0; n < nodes; ++n) {
            const std::size_t count = level.size() / nodes + (n < level.size() % nodes ? 1 : 0);
            const std::span<const Cell> cells(level.data() + first, count);
            first += count;
            const std::int64_t node = nodes == 1 ? 1 : nextNode++;
            const auto bytes = NodeBytes(nodeBytes, nodes == 1 ? depth : 0, cells);
            insertNode.Run({static_cast<long long>(node), std::span<const std::uint8_t>(bytes)});
            for (const Cell& cell : cells) {
                auto& link = depth == 0 ? insertRowid : insertParent;
                link.Run({static_cast<long long>(cell.id), static_cast<long long>(node)});
            }
            if (!cells.empty()) {
                above.push_back(Enclosing(node, cells));
            }
        }
        if (nodes == 1) {
            Check(db, table);
            return;
        }
        level = std::move(above);
    }
}

}  // namespace QUVO_Base::DataTool

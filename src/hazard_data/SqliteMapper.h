#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hazard_data/SqliteStatementSlot.h"

namespace QUVO_Base {

// Positional parameter values: ids bind as integers, coordinates as floating point.
using SqliteValue = std::variant<int, double>;

// One record field filled from the result column of the same name.
template <class Record>
struct SqliteColumn {
    using Field =
        std::variant<int Record::*, float Record::*, std::string Record::*, std::vector<std::uint8_t> Record::*>;
    std::string_view name;
    Field field;
};

// The object mapper over SQLite's own interface: runs a query with positional values and fills one record per
// row by column name. A result column without a field is ignored; a field without a column keeps its default.
// Errors of SQLite propagate as SQLiteException with SQLite's message.
class SqliteMapper {
  public:
    class Statement;

    explicit SqliteMapper(sqlite3* db) : db_(db) {}

    template <class Record>
    std::vector<Record> Query(std::string_view sql, const std::vector<SqliteValue>& values,
                              std::span<const SqliteColumn<Record>> columns) const;

  private:
    sqlite3* db_;
};

// A prepared statement. The connection's own mutex is held around each call whose error message is read, so the
// message belongs to this statement although other threads use the connection too.
class SqliteMapper::Statement {
  public:
    Statement(sqlite3* db, std::string_view sql, const std::vector<SqliteValue>& values);
    // The slot's statement when it holds one (it must be of the same text), else a new one; given back at the end.
    Statement(sqlite3* db, SqliteStatementSlot& slot, std::string_view sql, const std::vector<SqliteValue>& values);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False after the last row.
    bool Step();
    int ColumnCount() const;
    std::string_view ColumnName(int column) const;
    int Int(int column) const;
    float Float(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    // The blob in SQLite's own buffer, valid until the next Step; for rows read without a copy.
    std::span<const std::uint8_t> BlobView(int column) const;
    // The last result column of that name (as Query fills a field from it), or -1.
    int ColumnIndex(std::string_view name) const;

  private:
    // The slot's statement or a new one, bound to the values.
    void Start(std::string_view sql, const std::vector<SqliteValue>& values);
    void Prepare(std::string_view sql);
    void Bind(const std::vector<SqliteValue>& values);
    [[noreturn]] void Throw(int code) const;
    [[noreturn]] void ThrowStepError(int code) const;
    sqlite3* db_;
    SqliteStatementSlot* slot_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

template <class Record>
std::vector<Record> SqliteMapper::Query(std::string_view sql, const std::vector<SqliteValue>& values,
                                        std::span<const SqliteColumn<Record>> columns) const {
    Statement statement(db_, sql, values);
    // Result column index -> field; a later column of the same name overwrites an earlier one.
    std::vector<const typename SqliteColumn<Record>::Field*> fields(statement.ColumnCount(), nullptr);
    for (int i = 0; i < statement.ColumnCount(); ++i) {
        for (const auto& column : columns) {
            if (column.name == statement.ColumnName(i)) {
                fields[i] = &column.field;
            }
        }
    }
    std::vector<Record> records;
    while (statement.Step()) {
        Record& record = records.emplace_back();
        for (int i = 0; i < statement.ColumnCount(); ++i) {
            if (fields[i] == nullptr) {
                continue;
            }
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(record.*member)>;
                    if constexpr (std::is_same_v<T, int>) {
                        record.*member = statement.Int(i);
                    } else if constexpr (std::is_same_v<T, float>) {
                        record.*member = statement.Float(i);
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        record.*member = statement.Text(i);
                    } else {
                        record.*member = statement.Blob(i);
                    }
                },
                *fields[i]);
        }
    }
    return records;
}

}  // namespace QUVO_Base

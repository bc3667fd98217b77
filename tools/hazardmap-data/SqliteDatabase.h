#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QUVO_Base::DataTool {

// The tool's own access to SQLite: writes databases and reads them for inspection.
// SQLite's errors are thrown as platform::SQLiteException with SQLite's message.
class SqliteDatabase {
  public:
    enum class Mode { ReadOnly, Create };

    class Statement;
    using Value = std::variant<std::monostate, long long, double, std::string, std::span<const std::uint8_t>>;

    // Create removes nothing: it opens or creates the file read-write.
    SqliteDatabase(const std::string& path, Mode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Execute(std::string_view sql);
    Statement Prepare(std::string_view sql);
    bool HasTable(const std::string& name);
    long long LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
    void Close();

  private:
    sqlite3* db_ = nullptr;
};

// One prepared statement; values bind by position from 1.
class SqliteDatabase::Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // Resets the statement, binds the values and runs it to its end.
    void Run(const std::vector<Value>& values);
    // Resets the statement and binds the values; then Step() walks the rows.
    Statement& Bind(const std::vector<Value>& values);
    bool Step();

    int ColumnCount() const { return sqlite3_column_count(stmt_); }
    std::string ColumnName(int column) const { return sqlite3_column_name(stmt_, column); }
    long long Integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Double(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

  private:
    [[noreturn]] void Throw(int code) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace QUVO_Base::DataTool

/*
 * Wraps a SQLite connection and its prepared statements so that handles are released by
 * destructors and failing result codes become exceptions. A statement is compiled from Prepare,
 * given values by Bind, and advanced by Step until it returns false; Run does the last two in one
 * call. Columns are read between a Step that returned true and the next Step or Bind.
 */
#include "tools/hazardmap-data/SqliteDatabase.h"

#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

SqliteDatabase::SqliteDatabase(const std::string& path, Mode mode) {
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. SQLite usually
        // hands back a handle even when opening fails, and that handle must be closed here because
        // the destructor does not run after a throwing constructor.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw platform::SQLiteException(code, path + ": " + message);
    }
}

SqliteDatabase::~SqliteDatabase() { Close(); }

void SqliteDatabase::Close() {
    // The file closes once the last statement is finalised.
    sqlite3_close_v2(db_);
    // Closing null does nothing, so the destructor may follow an explicit Close.
    db_ = nullptr;
}

void SqliteDatabase::Execute(std::string_view sql) {
    char* message = nullptr;
    // sqlite3_exec needs a terminating zero, which a string_view may lack, hence the copy. It runs
    // all statements in the text, whereas Prepare compiles only the first.
    const int code = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errstr(code);
        // SQLite allocated the message, so it is freed after copying and before the throw.
        sqlite3_free(message);
        throw platform::SQLiteException(code, text);
    }
}

SqliteDatabase::Statement SqliteDatabase::Prepare(std::string_view sql) { return Statement(db_, sql); }

// Looks at names only, not at the type column, so a view or an index of that name also gives true.
bool SqliteDatabase::HasTable(const std::string& name) {
    auto statement = Prepare("SELECT 1 FROM sqlite_master WHERE name=?");
    return statement.Bind({name}).Step();
}

SqliteDatabase::Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    const int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (code != SQLITE_OK) {
        Throw(code);
    }
}

SqliteDatabase::Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source gives up its handle, and finalising null does nothing, so the statement is finalised
// once.
SqliteDatabase::Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    other.stmt_ = nullptr;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(const std::vector<Value>& values) {
    // A reset keeps earlier bindings: passing fewer values than last time leaves the remaining
    // parameters as they were. Its result is the error of the previous step, which Step has
    // already thrown.
    sqlite3_reset(stmt_);
    for (size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const int code = std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return sqlite3_bind_null(stmt_, index);
                } else if constexpr (std::is_same_v<T, long long>) {
                    return sqlite3_bind_int64(stmt_, index, value);
                } else if constexpr (std::is_same_v<T, double>) {
                    return sqlite3_bind_double(stmt_, index, value);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the values may be gone
                    // before Step, as with the temporary list in HasTable.
                    return sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                             SQLITE_TRANSIENT);
                } else {
                    return sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()),
                                             SQLITE_TRANSIENT);
                }
            },
            values[i]);
        if (code != SQLITE_OK) {
            Throw(code);
        }
    }
    return *this;
}

void SqliteDatabase::Statement::Run(const std::vector<Value>& values) {
    Bind(values);
    while (Step()) {
    }
}

bool SqliteDatabase::Statement::Step() {
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code != SQLITE_DONE) {
        Throw(code);
    }
    return false;
}

std::string SqliteDatabase::Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    // The length is asked for after the text, because fetching the text may convert the value and
    // change its size. Using it keeps embedded zero bytes. NULL and empty text both come back
    // empty.
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::vector<std::uint8_t> SqliteDatabase::Statement::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    // SQLite returns a null pointer for a zero-length blob too, so it cannot be told from NULL
    // here.
    return data == nullptr ? std::vector<std::uint8_t>()
                           : std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(stmt_, column));
}

void SqliteDatabase::Statement::Throw(int code) const { throw platform::SQLiteException(code, sqlite3_errmsg(db_)); }

}  // namespace QUVO_Base::DataTool

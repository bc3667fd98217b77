/*
 * Wraps one SQLite statement from preparation through binding and stepping to reading its columns.
 * Both constructors go through Start, which reuses the slot's statement or prepares a new one and
 * then binds the values. Step moves to the next row, and the column readers are meant for the row
 * it last reported. The destructor hands the statement back to its slot, or finalises it when
 * there is none.
 */
#include "hazard_data/SqliteMapper.h"

#include <mutex>

#include "platform/core/Exceptions.h"

namespace QUVO_Base {

namespace {

// The connection's mutex (recursive in serialised mode), held around a call and the read of its error.
class ConnectionLock {
  public:
    // SQLite gives a null mutex when the connection is not in serialised mode; entering and
    // leaving null does nothing.
    explicit ConnectionLock(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~ConnectionLock() { sqlite3_mutex_leave(mutex_); }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

  private:
    sqlite3_mutex* mutex_;
};

}  // namespace

SqliteMapper::Statement::Statement(sqlite3* db, std::string_view sql, const std::vector<SqliteValue>& values)
    : db_(db) {
    Start(sql, values);
}

SqliteMapper::Statement::Statement(sqlite3* db, SqliteStatementSlot& slot, std::string_view sql,
                                   const std::vector<SqliteValue>& values)
    : db_(db), slot_(&slot) {
    Start(sql, values);
}

void SqliteMapper::Statement::Start(std::string_view sql, const std::vector<SqliteValue>& values) {
    if (db_ == nullptr) {
        throw platform::InvalidOperationException("Cannot query a closed database connection");
    }
    // Spans Prepare and Bind together with their calls to Throw, since none of them locks by
    // itself.
    ConnectionLock lock(db_);
    // A statement taken from the slot skips Prepare, so sql is not looked at in that case.
    stmt_ = slot_ != nullptr ? slot_->Take() : nullptr;
    if (stmt_ == nullptr) {
        Prepare(sql);
    }
    Bind(values);
}

SqliteMapper::Statement::~Statement() {
    if (slot_ != nullptr) {
        slot_->Give(stmt_);
    } else {
        sqlite3_finalize(stmt_);
    }
}

void SqliteMapper::Statement::Prepare(std::string_view sql) {
    // The length is passed because a string_view need not end in a zero. With no tail pointer,
    // text after the first statement is ignored.
    const int prepared = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (prepared != SQLITE_OK) {
        Throw(prepared);
    }
}

void SqliteMapper::Statement::Bind(const std::vector<SqliteValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
        const int index = static_cast<int>(i) + 1;
        const int bound = std::holds_alternative<int>(values[i])
                              ? sqlite3_bind_int(stmt_, index, std::get<int>(values[i]))
                              : sqlite3_bind_double(stmt_, index, std::get<double>(values[i]));
        if (bound != SQLITE_OK) {
            // Start runs inside the constructor, and a constructor that throws gets no destructor
            // call, so the statement has to be released here.
            sqlite3_finalize(stmt_);
            Throw(bound);
        }
    }
}

// Without the connection's lock: a row costs one lock less, and only a failure needs its message.
bool SqliteMapper::Statement::Step() {
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    ThrowStepError(result);
}

int SqliteMapper::Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::string_view SqliteMapper::Statement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name != nullptr ? std::string_view(name) : std::string_view();
}

int SqliteMapper::Statement::Int(int column) const { return sqlite3_column_int(stmt_, column); }

float SqliteMapper::Statement::Float(int column) const {
    // Narrowing costs precision: between 128 and 256 neighbouring floats lie about 0.000015 apart,
    // which limits a longitude such as 139.7.
    return static_cast<float>(sqlite3_column_double(stmt_, column));
}

std::string SqliteMapper::Statement::Text(int column) const {
    // The text is fetched before its size, because this call may convert the value and the byte
    // count must be that of the converted text. SQL NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                           : std::string();
}

std::vector<std::uint8_t> SqliteMapper::Statement::Blob(int column) const {
    const auto view = BlobView(column);
    return std::vector<std::uint8_t>(view.begin(), view.end());
}

std::span<const std::uint8_t> SqliteMapper::Statement::BlobView(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both give an
    // empty span.
    return data != nullptr ? std::span<const std::uint8_t>(data, static_cast<std::size_t>(size))
                           : std::span<const std::uint8_t>();
}

int SqliteMapper::Statement::ColumnIndex(std::string_view name) const {
    // Searches from the end so that the last duplicate wins: for columns id, x, id the name "id"
    // gives 2.
    for (int i = ColumnCount() - 1; i >= 0; --i) {
        if (ColumnName(i) == name) {
            return i;
        }
    }
    return -1;
}

// The caller must hold the connection's lock, or the message read could belong to another thread's
// call.
void SqliteMapper::Statement::Throw(int code) const { throw platform::SQLiteException(code, sqlite3_errmsg(db_)); }

// Another thread may have set the connection's message since the step; resetting the statement sets its own again.
void SqliteMapper::Statement::ThrowStepError(int code) const {
    ConnectionLock lock(db_);
    sqlite3_reset(stmt_);
    Throw(code);
}

}  // namespace QUVO_Base

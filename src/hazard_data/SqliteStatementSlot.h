#pragma once

#include <sqlite3.h>

#include <atomic>

namespace QUVO_Base {

// One prepared statement kept for the next query of the same text. A query takes it for its run and gives it back
// reset; a query that finds it taken (another thread runs the same text) prepares one of its own.
class SqliteStatementSlot {
  public:
    SqliteStatementSlot() = default;
    ~SqliteStatementSlot() { Clear(); }
    SqliteStatementSlot(const SqliteStatementSlot&) = delete;
    SqliteStatementSlot& operator=(const SqliteStatementSlot&) = delete;
    SqliteStatementSlot(SqliteStatementSlot&&) = delete;
    SqliteStatementSlot& operator=(SqliteStatementSlot&&) = delete;

    // The kept statement, or none.
    sqlite3_stmt* Take() { return kept_.exchange(nullptr); }
    // Keeps the statement, reset; one given back while another is kept is finalised.
    void Give(sqlite3_stmt* stmt);
    // Finalises the kept statement; the connection cannot close while it lives.
    void Clear() { sqlite3_finalize(Take()); }

  private:
    std::atomic<sqlite3_stmt*> kept_{nullptr};
};

}  // namespace QUVO_Base

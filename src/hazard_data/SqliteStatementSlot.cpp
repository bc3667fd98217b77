/*
 * Hands a statement back by one compare-and-swap, so threads giving at once cannot both be kept.
 */
#include "hazard_data/SqliteStatementSlot.h"

namespace QUVO_Base {

void SqliteStatementSlot::Give(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_stmt* none = nullptr;
    if (!kept_.compare_exchange_strong(none, stmt)) {
        sqlite3_finalize(stmt);
    }
}

}  // namespace QUVO_Base

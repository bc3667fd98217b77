/*
 * Inserts database and row as a pair under a mutex; only a new pair counts.
 */
#include "hazard_data/BadPolygonRowLog.h"

namespace QUVO_Base {

bool BadPolygonRowLog::FirstReport(std::string_view database, int rowId) {
    std::lock_guard lock(mutex_);
    return reported_.emplace(std::string(database), rowId).second;
}

}  // namespace QUVO_Base

/*
 * Lends out database connections through shared pointers whose deleter hands them back, keeping at
 * most one idle for reuse.
 */
#include "hazard_data/HazardDataConnectionPool.h"

namespace QUVO_Base {

std::shared_ptr<const HazardDataConnection> HazardDataConnectionPool::Take() {
    std::unique_ptr<HazardDataConnection> conn;
    {
        // The lock covers only the hand-over; opening a file below happens outside it, so other
        // threads need not wait.
        const std::lock_guard lock(mutex_);
        conn = std::move(idle_);
    }
    if (conn == nullptr) {
        conn = std::make_unique<HazardDataConnection>(dbFileName_, HazardDataConnection::Threading::Exclusive);
    }
    // The deleter holds a weak pointer, so a lent connection does not keep the pool alive. The
    // pool must itself be owned by a shared_ptr, or returned connections are just deleted.
    return std::shared_ptr<HazardDataConnection>(conn.release(),
                                                 [pool = weak_from_this()](HazardDataConnection* released) {
                                                     if (const auto owner = pool.lock()) {
                                                         owner->Return(released);
                                                     } else {
                                                         delete released;
                                                     }
                                                 });
}

void HazardDataConnectionPool::Return(HazardDataConnection* conn) {
    // Declared before the lock, so that a connection not kept closes after the lock is let go.
    std::unique_ptr<HazardDataConnection> owned(conn);
    const std::lock_guard lock(mutex_);
    if (idle_ == nullptr) {
        idle_ = std::move(owned);
    }
}

}  // namespace QUVO_Base

#pragma once

#include <cstdint>

namespace platform {

// Names one subscription of an Event; the default token names none.
struct EventToken {
    std::uint64_t id = 0;

    constexpr bool IsValid() const { return id != 0; }
    friend constexpr bool operator==(EventToken, EventToken) = default;
};

}  // namespace platform

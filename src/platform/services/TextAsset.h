#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Asset.h"

namespace platform {

// A text asset is the file's bytes as they are: decoding is the reader's business.
class TextAsset final : public Asset {
  public:
    explicit TextAsset(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace platform

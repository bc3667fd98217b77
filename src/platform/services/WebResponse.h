#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The outcome of a finished transfer.
class WebResponse {
  public:
    enum class Result { Success, ConnectionError, ProtocolError, DataProcessingError };

    Result result = Result::Success;
    // The HTTP status; 200 for a file read in full, 0 when no answer came.
    long responseCode = 0;
    // Empty when the body went to a file.
    std::vector<std::uint8_t> data;
    // Empty on success.
    std::string error;

    bool IsSuccess() const { return result == Result::Success; }
};

}  // namespace platform

#pragma once

#include <exception>
#include <string>

namespace platform {

// The message of a captured error; empty for none or for an error that carries no message.
inline std::string ExceptionMessage(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "";
}

}  // namespace platform

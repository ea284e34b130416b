#pragma once
// The text of an exception caught as an exception_ptr, for the log lines of routines and tasks.

#include <exception>
#include <string>

namespace platform {

inline std::string DescribeError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace platform

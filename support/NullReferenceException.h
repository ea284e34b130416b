#pragma once
// Raised when code reaches for an object that should be in the scenes and is not. The game does
// not catch it: it ends the frame routine or async task that asked.

#include <stdexcept>
#include <string>

class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(const std::string& message);
};

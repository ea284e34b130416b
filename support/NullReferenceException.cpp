/*
 * Hands the message to std::runtime_error, whose what() returns it.
 */
#include "support/NullReferenceException.h"

NullReferenceException::NullReferenceException(const std::string& message) : std::runtime_error(message) {}

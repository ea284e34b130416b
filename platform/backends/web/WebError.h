#pragma once
// What the browser cannot give the game: no canvas, no WebGL 2 context.

#include <stdexcept>

namespace platform::web {

class WebError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::web

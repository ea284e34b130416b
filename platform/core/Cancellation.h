#pragma once
// Cancellation of async waits. A source hands out tokens; cancelling the source is seen by every
// token at the waits' next check (the next frame update), never inside the Cancel call.

#include <memory>

namespace platform {

class CancellationToken {
public:
    CancellationToken() = default;  // a token that is never cancelled
    bool IsCancellationRequested() const { return state_ != nullptr && *state_; }
    bool CanBeCancelled() const { return state_ != nullptr; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<const bool> state) : state_(std::move(state)) {}
    std::shared_ptr<const bool> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<bool>(false)) {}
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    CancellationTokenSource(CancellationTokenSource&&) = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) = default;

    void Cancel() { *state_ = true; }
    bool IsCancellationRequested() const { return *state_; }
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<bool> state_;
};

}  // namespace platform

#pragma once
// When a document's recovery copy is written: once the user has paused for `delay` after a
// change, and while changes go on without such a pause, no later than `longest` after the first
// change that no copy holds yet.

#include <chrono>
#include <optional>

namespace panolcd {

class RecoverySchedule {
public:
    using Clock = std::chrono::steady_clock;

    explicit RecoverySchedule(std::chrono::seconds delay,
                              std::chrono::seconds longest = std::chrono::seconds(60))
        : delay_(delay), longest_(std::max(delay, longest)) {}

    void Changed(Clock::time_point now) {
        if (!first_)
            first_ = now;
        last_ = now;
    }
    // A copy was written, or the document saved: nothing is waiting.
    void Done() { first_.reset(); }
    bool Waiting() const { return first_.has_value(); }
    // When the copy is due; none while nothing is waiting.
    std::optional<Clock::time_point> Due() const {
        if (!first_)
            return std::nullopt;
        return std::min(last_ + delay_, *first_ + longest_);
    }

private:
    std::chrono::seconds delay_;
    std::chrono::seconds longest_;
    std::optional<Clock::time_point> first_;
    Clock::time_point last_{};
};

} // namespace panolcd

#include "tests/support/HoldingHost.h"

#include <chrono>

namespace kuzo::test {

void HoldingHost::ReportProgress(std::uint64_t copied, std::uint64_t total) {
    inner_.ReportProgress(copied, total);
    std::unique_lock lock(mutex_);
    if (releasedOnce_ || held_) {
        return;
    }
    held_ = true;
    // A stop comes through the inner host's flag, which nobody signals: it is looked at often.
    while (!releasedOnce_ && !inner_.StopRequested()) {
        released_.wait_for(lock, std::chrono::milliseconds(10));
    }
    releasedOnce_ = true;
}

bool HoldingHost::Held() const {
    const std::lock_guard lock(mutex_);
    return held_ && !releasedOnce_;
}

void HoldingHost::Release() {
    const std::lock_guard lock(mutex_);
    releasedOnce_ = true;
    released_.notify_all();
}

} // namespace kuzo::test

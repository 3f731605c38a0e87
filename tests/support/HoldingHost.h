// A host between a conversion and its real host that holds the copy after its first chunk until
// the test releases it, so that a test can look at a window while it converts. Every call is
// passed on unchanged; a stop asked for while the copy is held ends the hold.
#pragma once

#include "core/Host.h"

#include <condition_variable>
#include <mutex>

namespace kuzo::test {

class HoldingHost : public Host {
public:
    explicit HoldingHost(Host& inner) : inner_(inner) {}

    void LogLine(const std::string& text) override { inner_.LogLine(text); }
    void ClearLog() override { inner_.ClearLog(); }
    Answer ShowMessage(const Message& message) override { return inner_.ShowMessage(message); }
    void SetBusy(bool busy) override { inner_.SetBusy(busy); }
    bool StopRequested() override { return inner_.StopRequested(); }
    // Passes the first chunk's progress on, then waits for Release() or a stop.
    void ReportProgress(std::uint64_t copied, std::uint64_t total) override;

    // Whether the copy has reached the hold; any thread may ask.
    bool Held() const;
    void Release();

private:
    Host& inner_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool releasedOnce_ = false;
};

} // namespace kuzo::test

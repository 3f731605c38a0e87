// A runtime failure: a step that could not be done (a file that cannot be opened, read or written).
// It is thrown where the step fails and caught only by the failure report of the dispatcher.
// Expected outcomes (a check that fails, an answer No) are plain returns, never a Failure.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kuzo {

// The source of every failure that arises in Kuzo's own steps.
inline constexpr char OwnFailureSource[] = "Kuzo";

class Failure : public std::runtime_error {
public:
    // Failures of a system call carry its error number as their number.
    Failure(std::int32_t number, const std::string& description,
            std::string source = OwnFailureSource)
        : std::runtime_error(description), number_(number), source_(std::move(source)) {}
    // A failure of a system call: "<what>: <reason>", the reason in the system's words.
    static Failure OfSystemCall(std::int32_t number, const std::string& what,
                                const std::string& reason) {
        Failure failure(number, what + ": " + reason);
        failure.reason_ = reason;
        return failure;
    }

    std::int32_t Number() const { return number_; }
    const std::string& Source() const { return source_; }
    std::string Description() const { return what(); }
    // The system's reason alone ("No such file or directory"); empty for a failure of Kuzo's own.
    const std::string& Reason() const { return reason_; }

private:
    std::int32_t number_;
    std::string source_;
    std::string reason_;
};

// A failure of a system call: "<what>: <the system's reason>", where what names the path, as in
// "cannot write '/home/a/DATA_ANDROID.WAD': No space left on device".
[[noreturn]] void ThrowSystemFailure(int error, const std::string& what);

} // namespace kuzo

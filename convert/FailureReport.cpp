/*
 * Turns exceptions that escape a click's work into one message box and a false result.
 */
#include "convert/FailureReport.h"

#include "core/Failure.h"

#include <cerrno>
#include <new>

namespace kuzo {

namespace {

void Report(ConversionState& state, Host& host, const Failure& failure) {
    host.SetBusy(false);
    // The files are closed before the box opens, so none stays open while the user reads it.
    state.CloseFiles();
    host.ShowMessage({"Error #" + std::to_string(failure.Number()) + " on " + failure.Source() +
                          "\r\n" + failure.Description(),
                      Buttons::Ok, Icon::Error, DefaultButton::First, FailureTitle,
                      MessageKind::FailureReport});
}

} // namespace

bool RunReportingFailures(ConversionState& state, Host& host, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const Failure& failure) {
        Report(state, host, failure);
    } catch (const std::bad_alloc&) {
        // This handler must precede the one for std::exception, the base of bad_alloc, or running
        // out of memory would be reported as an internal error.
        Report(state, host, Failure(ENOMEM, "not enough memory for the conversion"));
    } catch (const std::exception& unexpected) {
        Report(state, host, Failure(EFAULT, std::string("internal error: ") + unexpected.what()));
    }
    return false;
}

} // namespace kuzo

/*
 * Runs kuzo-cli as a child process with its streams redirected, either to its end in one call or
 * step by step while its output arrives. Both ways start it through Spawn, which quotes the
 * arguments and passes on just the listed handles, and both take the exit status from WaitFor. The
 * one-call run captures output in temporary files, read after the child has ended, so no full pipe
 * can block it. The stepwise run reads output from a pipe and errors from a named file, and it
 * must drain the pipe before it waits.
 */
#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "tests/cli/CliProcess.h"

#include <stdexcept>
#include <windows.h>

namespace kuzo::test {

namespace {

// Call this straight after the call that failed: it reads the thread's last error, which a later
// API call may replace.
[[noreturn]] void ThrowLastError(const std::string& what) {
    throw std::runtime_error("cannot " + what + ": " + Win32ErrorText(::GetLastError()));
}

// Owns one handle and closes it once, hence no copying. Both nullptr and INVALID_HANDLE_VALUE,
// CreateFileW's failure result, count as nothing to close.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE Get() const { return handle_; }
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle;
    }
    // The caller must close the result; the destructor then finds nullptr and leaves the handle
    // open.
    HANDLE Release() {
        const HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    void Close() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// kuzo-cli.exe, found from the test program's own folder: the build's paths are those of the
// machine that built it, which need not be Windows paths.
std::wstring CliPath() {
    std::wstring self(MAX_PATH, L'\0');
    DWORD length;
    // A result equal to the buffer size means the path was cut, so the buffer doubles (260, 520,
    // ...) until the path fits with room to spare.
    while ((length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
           self.size()) {
        self.resize(self.size() * 2);
    }
    self.resize(length);
    return self.substr(0, self.find_last_of(L'\\') + 1) + BytesToWide(KUZO_CLI_FROM_TESTS);
}

// One argument as CommandLineToArgvW and the C runtime read it back: quoted, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: a\"b is
        // written a\\\"b. Before other characters they stay as they are.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows these, so a trailing backslash is doubled; left single, it would
    // escape that quote and run into the next argument.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

HANDLE Inheritable(HANDLE handle) {
    if (handle != nullptr &&
        !::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
        ThrowLastError("pass a standard stream to kuzo-cli");
    }
    return handle;
}

// A file for a captured stream, removed when its last handle closes.
Handle NewCapture() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    if (::GetTempPathW(MAX_PATH + 1, folder) == 0 ||
        ::GetTempFileNameW(folder, L"kzo", 0, path) == 0) {
        ThrowLastError("name a file for the output");
    }
    // The handle both takes the child's output and reads it back, since closing it to reopen the
    // file would delete the file.
    const HANDLE file = ::CreateFileW(
        path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowLastError("create a file for the output");
    }
    return Handle(file);
}

std::string ReadAll(HANDLE file) {
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        text.append(chunk, got);
    }
    return text;
}

// The child's inherited handle shares this file position, which its writes have moved forward;
// without the rewind, its output would be skipped.
std::string ReadCapture(HANDLE file) {
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    return ReadAll(file);
}

// Starts kuzo-cli with the given handles as its standard output and error (nullptr: none), and
// the null device as its input. Only these handles are inherited.
Handle Spawn(const CliRun& run, HANDLE out, HANDLE err) {
    if (run.onTerminal || run.outputOnTerminal || run.fileSizeLimit >= 0) {
        throw std::runtime_error("a console with typed input or a file size limit cannot be "
                                 "given to kuzo-cli on Windows");
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const Handle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, 0, nullptr));
    if (input.Get() == INVALID_HANDLE_VALUE) {
        ThrowLastError("open NUL");
    }
    HANDLE handles[3] = {input.Get(), Inheritable(out), Inheritable(err)};
    // A closed standard output has no handle to list, so the error handle moves to the second
    // place and the third is not counted.
    const int count = out == nullptr ? 2 : 3;
    if (out == nullptr) {
        handles[1] = err;
    }

    // The first call only reports the size that the list needs; its failure is expected.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string storage(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    // The list keeps a pointer to the handles array, which must therefore outlive the
    // CreateProcessW call.
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
        !::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                     count * sizeof(HANDLE), nullptr, nullptr)) {
        ThrowLastError("list the handles for kuzo-cli");
    }
    STARTUPINFOEXW startup{};
    // The size is that of the extended structure, which goes with EXTENDED_STARTUPINFO_PRESENT
    // below; the attribute list is part of the extension.
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.Get();
    startup.StartupInfo.hStdOutput = out;
    startup.StartupInfo.hStdError = err;
    startup.lpAttributeList = attributes;

    const std::wstring program = CliPath();
    // The program's own path comes first, as argv[0]. The string is not const because
    // CreateProcessW may write to its buffer.
    std::wstring commandLine = Quoted(program);
    for (const std::string& arg : run.args) {
        commandLine += L' ' + Quoted(BytesToWide(arg));
    }
    const std::wstring workingDir = BytesToWide(run.workingDir);
    PROCESS_INFORMATION started{};
    const BOOL created = ::CreateProcessW(
        program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT,
        nullptr, workingDir.empty() ? nullptr : workingDir.c_str(), &startup.StartupInfo, &started);
    // Saved before the list is deleted, which could change the last error.
    const DWORD error = ::GetLastError();
    ::DeleteProcThreadAttributeList(attributes);
    if (!created) {
        ::SetLastError(error);
        ThrowLastError("start kuzo-cli");
    }
    ::CloseHandle(started.hThread);
    return Handle(started.hProcess);
}

// Large codes turn negative in the cast: 0xC0000005, an access violation, comes back as
// -1073741819.
int WaitFor(HANDLE process) {
    DWORD code = 0;
    if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process, &code)) {
        ThrowLastError("wait for kuzo-cli");
    }
    return static_cast<int>(code);
}

} // namespace

std::string CliProgramPath() {
    return WideToBytes(CliPath());
}

CliResult RunCli(const CliRun& run) {
    const Handle out = NewCapture();
    const Handle err = NewCapture();
    Handle brokenRead;
    Handle brokenWrite;
    // With the read end closed before the child starts, the child's writes to standard output
    // fail.
    if (run.stdoutBroken) {
        HANDLE ends[2];
        if (!::CreatePipe(&ends[0], &ends[1], nullptr, 0)) {
            ThrowLastError("make a broken pipe");
        }
        ::CloseHandle(ends[0]);
        brokenWrite.Reset(ends[1]);
    }
    // Closed wins over broken if both are set. In either case the capture file gets nothing and
    // result.out is empty.
    const HANDLE outHandle = run.stdoutClosed   ? nullptr
                             : run.stdoutBroken ? brokenWrite.Get()
                                                : out.Get();
    const Handle child = Spawn(run, outHandle, err.Get());
    brokenWrite.Close();
    CliResult result;
    result.status = WaitFor(child.Get());
    result.out = ReadCapture(out.Get());
    result.err = ReadCapture(err.Get());
    return result;
}

RunningCli::RunningCli(const CliRun& run) {
    HANDLE ends[2];
    if (!::CreatePipe(&ends[0], &ends[1], nullptr, 0)) {
        ThrowLastError("make a pipe for the output");
    }
    Handle read(ends[0]);
    // Closed when the constructor returns, which leaves the write end to the child; otherwise
    // ReadMore would never see the output end.
    const Handle write(ends[1]);
    wchar_t folder[MAX_PATH + 1];
    wchar_t errPath[MAX_PATH + 1];
    if (::GetTempPathW(MAX_PATH + 1, folder) == 0 ||
        ::GetTempFileNameW(folder, L"kze", 0, errPath) == 0) {
        ThrowLastError("name a file for the errors");
    }
    errPath_ = WideToBytes(errPath);
    // Not deleted on close, because Finish opens it again by name; the destructor removes it.
    const Handle err(::CreateFileW(errPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (err.Get() == INVALID_HANDLE_VALUE) {
        ThrowLastError("create a file for the errors");
    }
    // The handles are released only after Spawn succeeds, so a throw before that still closes both
    // pipe ends.
    child_ = reinterpret_cast<std::intptr_t>(Spawn(run, write.Get(), err.Get()).Release());
    out_ = reinterpret_cast<std::intptr_t>(read.Release());
}

// A child still held is ended and waited for first, so that it no longer has the error file open
// when that is deleted.
RunningCli::~RunningCli() {
    if (child_ != -1) {
        const HANDLE process = reinterpret_cast<HANDLE>(child_);
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, INFINITE);
        ::CloseHandle(process);
    }
    if (out_ != -1) {
        ::CloseHandle(reinterpret_cast<HANDLE>(out_));
    }
    ::DeleteFileW(BytesToWide(errPath_).c_str());
}

// Neither waits nor closes the handle, so Finish can still collect the output and the status, 1.
// Call it before Finish, which gives the process handle up.
void RunningCli::Kill() {
    ::TerminateProcess(reinterpret_cast<HANDLE>(child_), 1);
}

// A read of the pipe waits for the child; a child that hangs is ended by the test's timeout.
bool RunningCli::ReadMore() {
    char chunk[4096];
    DWORD got = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(out_), chunk, sizeof chunk, &got, nullptr) ||
        got == 0) {
        return false;
    }
    outText_.append(chunk, got);
    return true;
}

// Drains the pipe before waiting: a child blocked on a full pipe would never exit.
CliResult RunningCli::Finish() {
    while (ReadMore()) {
    }
    CliResult result;
    const HANDLE process = reinterpret_cast<HANDLE>(child_);
    result.status = WaitFor(process);
    ::CloseHandle(process);
    // Tells the destructor that no process is left to end.
    child_ = -1;
    result.out = outText_;
    const Handle err(::CreateFileW(BytesToWide(errPath_).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    if (err.Get() != INVALID_HANDLE_VALUE) {
        result.err = ReadAll(err.Get());
    }
    return result;
}

} // namespace kuzo::test

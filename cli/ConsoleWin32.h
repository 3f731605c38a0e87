// The Windows console as kuzo-cli's terminal. The log is UTF-8, as on Linux; a console shows it
// only in its own code page, so text for a console goes through WriteConsoleW as UTF-16 instead,
// which shows the control pictures and names like Жук.WAD whatever the code page.
#pragma once

#include <streambuf>
#include <string>

namespace kuzo::cli {

// Whether the standard handle (STD_INPUT_HANDLE, ...) is a console: GetConsoleMode answers only
// for one, not for a file, a pipe or NUL.
bool IsConsole(unsigned long standardHandle);

// Writes what it is given to a console, read by the one conversion of names (UTF-8, else the ANSI
// code page), at each flush.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(unsigned long standardHandle);
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;
    ~ConsoleBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    void* console_;
    std::string pending_;
};

// Puts a ConsoleBuffer under std::cout and std::cerr where they reach a console, and their own
// buffers back when it ends.
class ConsoleStreams {
public:
    ConsoleStreams();
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;
    ~ConsoleStreams();

private:
    ConsoleBuffer out_;
    ConsoleBuffer err_;
    std::streambuf* oldOut_ = nullptr;
    std::streambuf* oldErr_ = nullptr;
};

} // namespace kuzo::cli

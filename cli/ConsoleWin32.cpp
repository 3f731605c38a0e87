/*
 * Gathers what std::cout and std::cerr are given and hands it to the console as UTF-16 at each
 * flush. Writing only appends to pending_; sync converts and shows it, holding back a character
 * whose last bytes have not come yet. ConsoleStreams must live as long as text is meant for the
 * console, since its end puts the old buffers back.
 */
#include "cli/ConsoleWin32.h"

#include "core/WideNames.h"

#include <iostream>
#include <windows.h>

namespace kuzo::cli {

namespace {

// How many bytes at the end of the text begin a UTF-8 sequence that the next write completes.
std::size_t UnfinishedSequence(const std::string& text) {
    // Three bytes back are enough, as a sequence has at most four. Text ending in D0 alone gives
    // 1, since D0 announces two bytes; ending in D0 96 it gives 0.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) != 0x80) {
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? back : 0;
        }
    }
    return 0;
}

} // namespace

bool IsConsole(unsigned long standardHandle) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(standardHandle), &mode) != 0;
}

ConsoleBuffer::ConsoleBuffer(unsigned long standardHandle)
    : console_(::GetStdHandle(standardHandle)) {}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        pending_ += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
}

std::streamsize ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
    pending_.append(bytes, static_cast<std::size_t>(count));
    return count;
}

int ConsoleBuffer::sync() {
    const std::size_t keep = UnfinishedSequence(pending_);
    const std::wstring text =
        BytesToWide(std::string_view(pending_).substr(0, pending_.size() - keep));
    // Erased before the write, so that text whose write fails is dropped rather than shown twice.
    pending_.erase(0, pending_.size() - keep);
    std::size_t done = 0;
    // WriteConsoleW may take less than it is given, so the rest is offered again.
    while (done < text.size()) {
        DWORD written = 0;
        if (!::WriteConsoleW(console_, text.data() + done, static_cast<DWORD>(text.size() - done),
                             &written, nullptr) ||
            written == 0) {
            return -1;
        }
        done += written;
    }
    return 0;
}

ConsoleStreams::ConsoleStreams() : out_(STD_OUTPUT_HANDLE), err_(STD_ERROR_HANDLE) {
    if (IsConsole(STD_OUTPUT_HANDLE)) {
        oldOut_ = std::cout.rdbuf(&out_);
    }
    if (IsConsole(STD_ERROR_HANDLE)) {
        oldErr_ = std::cerr.rdbuf(&err_);
    }
}

ConsoleStreams::~ConsoleStreams() {
    if (oldOut_ != nullptr) {
        std::cout.flush();
        std::cout.rdbuf(oldOut_);
    }
    if (oldErr_ != nullptr) {
        std::cerr.flush();
        std::cerr.rdbuf(oldErr_);
    }
}

} // namespace kuzo::cli

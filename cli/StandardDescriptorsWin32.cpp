#include "cli/StandardDescriptors.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <streambuf>

namespace kuzo::cli {

namespace {

// Takes every byte and keeps none, as NUL does.
class Discarding : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

bool IsMissing(std::FILE* stream) {
    return ::_fileno(stream) < 0 || ::_get_osfhandle(::_fileno(stream)) < 0;
}

} // namespace

// The files that a conversion opens are Win32 handles, never C runtime descriptors, so no file can
// take the place of standard output here. But the C runtime leaves a stream whose standard handle
// was missing at the start unusable, and cannot reopen it: such an output stream discards what it
// is given instead, so that a missing standard output swallows the log silently, as /dev/null does
// on Linux. A missing standard input reads as empty already.
bool KeepStandardDescriptorsOpen() noexcept {
    static Discarding nowhere;
    if (IsMissing(stdout)) {
        std::cout.rdbuf(&nowhere);
    }
    if (IsMissing(stderr)) {
        std::cerr.rdbuf(&nowhere);
    }
    return true;
}

} // namespace kuzo::cli

// Stands in for the outside unpack and pack tools that the batch scripts call: copied to
// bin\Torvik.Quorl.Unpack.exe and bin\Torvik.Quorl.Pack.exe, it writes the arguments that it was
// given, as Windows hands them over in UTF-16, into <its own name>.args in the current folder, as
// UTF-8, one line each, so that a test can compare them with the names that the tool should get.
#include "core/WideNames.h"

#include <cstdio>
#include <string>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::wstring record = self.substr(self.find_last_of(L'\\') + 1);
    record = record.substr(0, record.rfind(L'.')) + L".args";

    std::string lines;
    for (int i = 1; i < argc; ++i) {
        lines += kuzo::WideToBytes(argv[i]) + "\n";
    }
    FILE* file = ::_wfopen(record.c_str(), L"wb");
    if (file == nullptr || std::fwrite(lines.data(), 1, lines.size(), file) != lines.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write '%s'\n", kuzo::WideToBytes(record).c_str());
        return 1;
    }
    return 0;
}

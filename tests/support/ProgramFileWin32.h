// A Windows program's file as Explorer and the system read it, without running it: its resources
// (icon, manifest) and its version information.
#pragma once

#include <string>
#include <windows.h>

namespace kuzo::test {

class ProgramFile {
public:
    explicit ProgramFile(const std::wstring& path);
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;
    ~ProgramFile();

    // nullptr when the file cannot be opened as a program.
    HMODULE Module() const { return module_; }
    // The resource's bytes; empty when there is none.
    std::string Resource(LPCWSTR name, LPCWSTR type) const;
    std::string Manifest() const;
    // The fixed file version ("0.0.2.0") and a value of the US English string table, as the
    // file's properties show them; empty when missing.
    std::string FileVersion() const;
    std::wstring VersionString(const std::wstring& name) const;

private:
    std::wstring path_;
    HMODULE module_;
};

} // namespace kuzo::test

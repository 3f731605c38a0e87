// A fixture for whole conversions on real files: a source folder, a separate start directory, and
// the process left in the source folder by the "dialog", so that a test sees whether a conversion
// returned to the start directory.
#pragma once

#include "convert/ConversionState.h"
#include "convert/Outcome.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kuzo::test {

class ConversionTest : public ::testing::Test {
protected:
    ConversionTest();
    ~ConversionTest() override;

    // One click of a conversion button whose dialog chose the path.
    Outcome Extract(const std::string& obbPath);
    Outcome Build(const std::string& wadPath);

    bool StartDirRestored() const;
    bool FilesClosed() const {
        return !state.Source.IsOpen() && !state.SourceFolder.IsOpen() && !state.Output.IsOpen();
    }

    TempDir dir;
    TempDir start;
    RecordingHost host;
    ConversionState state;

private:
    Outcome Click(ConvMode mode, const std::string& path);
    std::string original_;
};

// The lines that the header reader logs for a sound header.
std::vector<std::string> HeaderLines(const std::string& name, std::uint32_t dataLen);

// Appends the second list to the first.
std::vector<std::string> Concat(std::vector<std::string> first,
                                const std::vector<std::string>& second);

} // namespace kuzo::test

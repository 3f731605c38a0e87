/*
 * Drives whole conversions the way a button click does. Extract and Build differ only in the mode
 * they hand to Click, whose callback plays the file dialog: it selects the source and moves the
 * process into the source folder. The constructor records the directory the process was in, and
 * the destructor goes back to it, so tests do not affect each other through the current directory.
 */
#include "tests/support/ConversionTest.h"

#include "convert/Dispatch.h"
#include "tests/support/Platform.h"

namespace kuzo::test {

ConversionTest::ConversionTest() : original_(CurrentDir()) {
    // Drops the trailing separator, "/tmp/a/" becoming "/tmp/a", because StartDirRestored compares
    // the two paths as plain strings.
    state.StartDir = start.Dir().substr(0, start.Dir().size() - 1);
}

ConversionTest::~ConversionTest() {
    // Every scripted answer was asked for: a question that did not come fails the test too.
    EXPECT_FALSE(host.UnansweredQuestionsLeft());
    // Runs before the TempDir members are destroyed, so the process no longer stands in one of
    // their folders by then.
    EXPECT_TRUE(ChangeDir(original_));
}

Outcome ConversionTest::Click(ConvMode mode, const std::string& path) {
    return RunConversionClick(state, host, mode, [&] {
        state.SelectSource(mode, path);
        EXPECT_TRUE(ChangeDir(dir.Dir()));
        return true;
    });
}

Outcome ConversionTest::Extract(const std::string& obbPath) {
    return Click(ObbToWadMode, obbPath);
}
Outcome ConversionTest::Build(const std::string& wadPath) {
    return Click(WadToObbMode, wadPath);
}

bool ConversionTest::StartDirRestored() const {
    return CurrentDir() == state.StartDir;
}

std::vector<std::string> HeaderLines(const std::string& name, std::uint32_t dataLen) {
    // The 24 is six fields of four bytes; a 16-character name gives a header length of 40.
    return {"Leading: 1",
            "(probably) Entry count: 1 (only one is supported)",
            "FName len: " + std::to_string(name.size()),
            "FName: " + name,
            "Header len: " + std::to_string(24 + name.size()),
            "Data len: " + std::to_string(dataLen),
            "FF FF FF FF"};
}

std::vector<std::string> Concat(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace kuzo::test

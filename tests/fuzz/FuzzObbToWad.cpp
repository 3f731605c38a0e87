// Feeds each input as an obb to the whole extraction, in a folder of its own, with a host that
// answers every question with Yes. Besides the sanitizers it checks what must hold after any
// extraction: no internal error reached the failure report, both files are closed and the obb
// itself is unchanged.
#include "convert/ConversionState.h"
#include "convert/Dispatch.h"
#include "core/Host.h"
#include "files/FileSystem.h"
#include "tests/fuzz/FuzzFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class AnsweringHost : public kuzo::Host {
public:
    void LogLine(const std::string&) override {}
    void ClearLog() override {}
    kuzo::Answer ShowMessage(const kuzo::Message& message) override {
        // A file that cannot be written is an answer of the system; a broken invariant is a bug.
        if (message.kind == kuzo::MessageKind::FailureReport &&
            message.text.find("internal error") != std::string::npos) {
            std::abort();
        }
        return message.buttons == kuzo::Buttons::Ok ? kuzo::Answer::Ok : kuzo::Answer::Yes;
    }
    void SetBusy(bool) override {}
};

const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = kuzo::fuzz::MakeWorkFolder("kuzo-fuzz-");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = WorkFolder();
    const std::filesystem::path obb = folder / "input.obb";
    const std::vector<char> input(data, data + size);
    kuzo::fuzz::Write(obb, input);

    AnsweringHost host;
    kuzo::ConversionState state;
    // libFuzzer writes its corpus by relative paths: the extraction must return to where it was.
    static const std::string startDir = kuzo::CurrentDirectory();
    state.StartDir = startDir;
    kuzo::RunConversionClick(state, host, kuzo::ObbToWadMode, [&] {
        state.SelectSource(kuzo::ObbToWadMode, obb.string());
        return true;
    });

    if (state.Source.IsOpen() || state.Output.IsOpen() || kuzo::fuzz::Contents(obb) != input) {
        std::abort();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    return 0;
}

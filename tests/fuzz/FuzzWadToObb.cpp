// Feeds each input as a WAD to the whole build, in a folder of its own: its first byte picks the
// WAD's name and the edition answer, the rest is the file. Besides the sanitizers it checks what
// must hold after any build: no internal error reached the failure report, both files are closed,
// the WAD is unchanged, and an obb that the build completed extracts to the WAD's bytes again.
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

constexpr const char* WadNames[] = {"DATA_ANDROID.WAD", "data_android_free.wad", "mydata.wad",
                                    "non_wad_custom_file.obb"};
constexpr kuzo::Answer EditionAnswers[] = {kuzo::Answer::Yes, kuzo::Answer::No,
                                           kuzo::Answer::Cancel};

class AnsweringHost : public kuzo::Host {
public:
    explicit AnsweringHost(kuzo::Answer edition) : edition_(edition) {}

    void LogLine(const std::string&) override {}
    void ClearLog() override {}
    kuzo::Answer ShowMessage(const kuzo::Message& message) override {
        if (message.kind == kuzo::MessageKind::FailureReport &&
            message.text.find("internal error") != std::string::npos) {
            std::abort();
        }
        if (message.kind == kuzo::MessageKind::EditionQuestion) {
            return edition_;
        }
        return message.buttons == kuzo::Buttons::Ok ? kuzo::Answer::Ok : kuzo::Answer::Yes;
    }
    void SetBusy(bool) override {}

private:
    kuzo::Answer edition_;
};

const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = kuzo::fuzz::MakeWorkFolder("kuzo-fuzz-build-");
    return folder;
}

kuzo::Outcome Click(kuzo::ConversionState& state, kuzo::Host& host, kuzo::ConvMode mode,
                    const std::filesystem::path& source) {
    return kuzo::RunConversionClick(state, host, mode, [&] {
        state.SelectSource(mode, source.string());
        return true;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::filesystem::path& folder = WorkFolder();
    const std::filesystem::path wad = folder / WadNames[data[0] % std::size(WadNames)];
    const std::vector<char> input(data + 1, data + size);
    kuzo::fuzz::Write(wad, input);

    AnsweringHost host(EditionAnswers[(data[0] / std::size(WadNames)) % std::size(EditionAnswers)]);
    kuzo::ConversionState state;
    static const std::string startDir = kuzo::CurrentDirectory();
    state.StartDir = startDir;
    state.ChunkSize = 7; // many chunks from small inputs
    const kuzo::Outcome built = Click(state, host, kuzo::WadToObbMode, wad);

    if (state.Source.IsOpen() || state.Output.IsOpen() || kuzo::fuzz::Contents(wad) != input) {
        std::abort();
    }
    if (built == kuzo::Outcome::Completed) {
        // The obb goes into a folder of its own, so that its WAD cannot meet the source.
        const std::filesystem::path back = folder / "back";
        std::filesystem::create_directory(back);
        const std::filesystem::path obb = state.Output.MainTarget();
        std::filesystem::rename(obb, back / "x.obb");
        kuzo::ConversionState again;
        again.StartDir = startDir;
        if (Click(again, host, kuzo::ObbToWadMode, back / "x.obb") != kuzo::Outcome::Completed) {
            std::abort();
        }
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(back)) {
            found = found ||
                    (entry.path().extension() != ".obb" && entry.path().extension() != ".bat" &&
                     kuzo::fuzz::Contents(entry) == input);
        }
        if (!found) {
            std::abort();
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    return 0;
}

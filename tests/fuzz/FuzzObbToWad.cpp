// Feeds each input as an obb to the whole extraction, in a folder of its own, with a host that
// answers every question with Yes. Besides the sanitizers it checks what must hold after any
// extraction: no internal error reached the failure report, both files are closed and the obb
// itself is unchanged.
#include "convert/Dispatch.h"
#include "core/ConversionState.h"
#include "core/FileSystem.h"
#include "core/Host.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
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
    // A new folder under a random name, made by the C++ library alone so that the replays run on
    // every platform.
    static const std::filesystem::path folder = [] {
        std::mt19937 random{std::random_device{}()};
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("kuzo-fuzz-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                return candidate;
            }
        }
        std::abort();
    }();
    return folder;
}

std::vector<char> Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = WorkFolder();
    const std::filesystem::path obb = folder / "input.obb";
    const std::vector<char> input(data, data + size);
    {
        std::ofstream out(obb, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }

    AnsweringHost host;
    kuzo::ConversionState state;
    // libFuzzer writes its corpus by relative paths: the extraction must return to where it was.
    static const std::string startDir = kuzo::CurrentDirectory();
    state.StartDir = startDir;
    kuzo::RunConversionClick(state, host, kuzo::ObbToWadMode, [&] {
        state.SelectSource(kuzo::ObbToWadMode, obb.string());
        return true;
    });

    if (state.source.IsOpen() || state.output.IsOpen() || Contents(obb) != input) {
        std::abort();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    return 0;
}

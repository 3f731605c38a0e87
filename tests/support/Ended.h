// Whether a conversion ended: "End" is the last line that a conversion which completed logs, and
// no conversion that stopped, failed or was cut short says it at all. One check for every place
// where a test reads a log: the recording host's Log(), a process's standard output, and a
// window's lines as its test reads them (std::string, std::wstring or QString, each line whole).
#pragma once

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kuzo::test {

namespace ended {

template <typename Line> bool SaysEnd(const Line& line) {
    if constexpr (std::is_same_v<Line, std::wstring>) {
        return line == L"End";
    } else {
        return line == "End";
    }
}

// A list of lines, as opposed to a whole output in one string.
template <typename Lines>
concept LineList = !std::is_convertible_v<const Lines&, std::string_view> && requires(Lines lines) {
    lines.back();
    lines.empty();
};

// The lines of a process's standard output, each ended by a line feed.
inline std::vector<std::string_view> LinesOf(std::string_view out) {
    std::vector<std::string_view> lines;
    while (!out.empty()) {
        const std::size_t end = out.find('\n');
        lines.push_back(out.substr(0, end));
        out.remove_prefix(end == std::string_view::npos ? out.size() : end + 1);
    }
    return lines;
}

} // namespace ended

// The log's last line is "End".
template <ended::LineList Lines>::testing::AssertionResult Ended(const Lines& log) {
    if (!log.empty() && ended::SaysEnd(log.back())) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the log does not end with \"End\": " << ::testing::PrintToString(log);
}

// No line of the log says "End".
template <ended::LineList Lines>::testing::AssertionResult NotEnded(const Lines& log) {
    if (std::none_of(log.begin(), log.end(),
                     [](const auto& line) { return ended::SaysEnd(line); })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the log says \"End\": " << ::testing::PrintToString(log);
}

// The output's last line is "End", ended by its line feed.
inline ::testing::AssertionResult Ended(std::string_view out) {
    if (out.ends_with('\n') && Ended(ended::LinesOf(out))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the output does not end with the line \"End\":\n"
                                         << out;
}

// No line of the output says "End".
inline ::testing::AssertionResult NotEnded(std::string_view out) {
    if (NotEnded(ended::LinesOf(out))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the output says \"End\":\n" << out;
}

} // namespace kuzo::test

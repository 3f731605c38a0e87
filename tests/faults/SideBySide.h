// The cases of a sweep, run side by side: each worker takes the next case on a place of its own (a
// folder, a disk) until none is left, and what went wrong in a case is its line.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kuzo::test {

// run(place, i): what is wrong after case i, empty when nothing is; what it throws is the case's
// line too. The lines of the cases that went wrong, in the order of the cases.
template <typename Place>
std::vector<std::string>
RunSideBySide(const std::vector<Place>& places, std::size_t cases,
              const std::function<std::string(const Place&, std::size_t)>& run) {
    std::atomic<std::size_t> next{0};
    std::mutex found;
    std::map<std::size_t, std::string> verdicts;
    const auto work = [&](const Place& place) {
        for (std::size_t i; (i = next++) < cases;) {
            std::string verdict;
            try {
                verdict = run(place, i);
            } catch (const std::exception& error) {
                verdict = error.what();
            }
            if (!verdict.empty()) {
                const std::lock_guard lock(found);
                verdicts[i] = verdict;
            }
        }
    };
    std::vector<std::thread> workers;
    for (const Place& place : places) {
        workers.emplace_back(work, std::cref(place));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::vector<std::string> broken;
    for (const auto& [i, verdict] : verdicts) {
        broken.push_back(verdict);
    }
    return broken;
}

} // namespace kuzo::test

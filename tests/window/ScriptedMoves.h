// The user's moves at the boxes and dialogs of a window test, queued by the test and taken in order
// as they open, whichever toolkit shows them: one that opens with nothing queued, or that is still
// open after its move (which should have closed it), fails the test, and so does a move that
// nothing opened for by the test's end. The toolkit finds what is open, and closes what failed.
#pragma once

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace kuzo::ui::test {

template <typename Move> class ScriptedMoves {
public:
    // What the moves are for, as the failures name it: "box", "open-file dialog".
    explicit ScriptedMoves(std::string opens) : opens_(std::move(opens)) {}
    ScriptedMoves(const ScriptedMoves&) = delete;
    ScriptedMoves& operator=(const ScriptedMoves&) = delete;
    ~ScriptedMoves() {
        EXPECT_TRUE(moves_.empty()) << moves_.size() << " queued move(s) found no " << opens_;
    }

    void Then(Move move) { moves_.push_back(std::move(move)); }

    // The move for what has just been seen open, which `shown` describes; `again` when it is the
    // one that the last move was for. Nothing, with the test failed, when it is to be closed.
    std::optional<Move> Next(const std::string& shown, bool again = false) {
        if (again) {
            ADD_FAILURE() << "a " << opens_ << " stayed open after its move: " << shown;
            return std::nullopt;
        }
        if (moves_.empty()) {
            ADD_FAILURE() << "a " << opens_ << " that no move was queued for: " << shown;
            return std::nullopt;
        }
        Move next = std::move(moves_.front());
        moves_.pop_front();
        return next;
    }

private:
    std::string opens_;
    std::deque<Move> moves_;
};

} // namespace kuzo::ui::test

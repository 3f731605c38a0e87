// What became of a click of a conversion button: the front ends decide from this, never from the
// words of the log.
#pragma once

namespace kuzo {

enum class Outcome {
    NotStarted,  // no source was chosen: nothing ran and nothing changed
    Completed,   // the conversion ended with "End"
    Stopped,     // a check of the source stopped it
    Declined,    // the user declined a question, so nothing was written
    Interrupted, // the user stopped it; its unfinished output was discarded
    Failed,      // a step failed and the failure report was shown
};

} // namespace kuzo

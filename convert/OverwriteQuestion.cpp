/*
 * Finds which planned names are taken and asks one question for all of them. The list from
 * ExistingOutputs goes to ConfirmOverwrite, whose result tells the caller whether to go on;
 * neither replaces anything itself.
 */
#include "convert/OverwriteQuestion.h"

#include "convert/Stopping.h"

namespace kuzo {

std::vector<std::string> ExistingOutputs(const Folder& folder,
                                         const std::vector<PlannedOutput>& planned) {
    std::vector<std::string> existing;
    for (const PlannedOutput& output : planned) {
        const FileKind there = folder.Look(output.name).kind;
        if (there != FileKind::Missing && there != FileKind::Folder) {
            existing.push_back(output.name);
        }
    }
    return existing;
}

Overwrite ConfirmOverwrite(const std::vector<std::string>& existing, DefaultButton defaultButton,
                           Host& host) {
    if (existing.empty()) {
        return Overwrite::NothingThere;
    }
    host.LogLine("File already exist...");
    host.SetBusy(false);
    std::string names;
    for (const std::string& name : existing) {
        names += name + "\r\n";
    }
    // Each name already ends its own line, so the extra break leaves a blank line between the last
    // name and the question.
    const Answer answer = host.ShowMessage({names + "\r\nFile already exist, overwrite?",
                                            Buttons::YesNo, Icon::Question, defaultButton,
                                            OverwriteTitle, MessageKind::OverwriteQuestion});
    // Comes before the answer is looked at, so a stop requested by then leaves as an Interruption,
    // even if the answer was Yes.
    StopIfAsked(host);
    // A box closed without an answer keeps the file as well.
    if (answer != Answer::Yes) {
        host.LogStop("Exiting...");
        return Overwrite::Declined;
    }
    host.LogLine("Overwrite...");
    host.SetBusy(true);
    return Overwrite::Agreed;
}

} // namespace kuzo

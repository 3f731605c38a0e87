#include "cli/Usage.h"

#include "KuzoSettings.h"

namespace kuzo::cli {

std::string UsageText() {
    return "Usage:\n"
           "  kuzo-cli extract [-q] [-C DIR] [--overwrite | --no-overwrite] FILE...\n"
           "  kuzo-cli build   [-q] [-C DIR] [--overwrite | --no-overwrite]\n"
           "                   [--edition=full|free|keep] [--version-code=N] [--package=ID]\n"
           "                   FILE...\n"
           "  kuzo-cli check   [-q] [-C DIR] [--version-code=N] [--package=ID] FILE...\n"
           "  kuzo-cli --help | -h\n"
           "  kuzo-cli --version\n";
}

std::string HelpText() {
    return UsageText() +
           "\n"
           "extract  writes the WAD stored in each obb FILE next to it\n"
           "build    writes an obb holding each WAD FILE next to it\n"
           "check    reads each FILE (an obb by its name, otherwise a WAD) and tells whether it\n"
           "         would convert without a warning; nothing is written\n"
           "Several FILEs are taken in turn, each under a line \"== FILE\".\n"
           "A question that no option answers is asked on the terminal.\n"
           "\n"
           "Options:\n"
           "  -q, --quiet               show only warnings, questions, failures and the last\n"
           "                            line of each FILE\n"
           "  -C DIR, --output-dir=DIR  write the outputs into the folder DIR; check looks at\n"
           "                            DIR\n"
           "  --overwrite               replace an existing output file\n"
           "  --no-overwrite            keep an existing output file and stop\n"
           "  --edition=full|free|keep  edition of a WAD of unknown name; keep: non-standard\n"
           "  --version-code=N          Android's version code of the game (1 to 2147483647):\n"
           "                            the obb is named main.N.<package id>.obb\n"
           "  --package=ID              the package id of the game that reads the obb, such\n"
           "                            as com.example.game, in place of the edition's\n"
           "  -h, --help                show this help\n"
           "  --version                 show the version\n"
           "  --                        take every argument after it as a FILE, also one\n"
           "                            that begins with -\n"
           "\n"
           "Exit status (with several FILEs, the worst of theirs):\n"
           "  0        the conversion ended with \"End\", every FILE checked would convert\n"
           "           without a warning, or help or the version was shown\n"
           "  1        it stopped at a check or at a declined question, or a FILE checked\n"
           "           would warn, stop or fail\n"
           "  2        usage error; nothing was converted\n"
           "  3        a step failed; the report is on standard error\n"
           "  128 + N  signal N stopped it (130 for Ctrl-C, 143 for SIGTERM)\n";
}

std::string VersionText() {
    return std::string("kuzo-cli ") + settings::Version + "\n";
}

} // namespace kuzo::cli

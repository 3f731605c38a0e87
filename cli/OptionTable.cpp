/*
 * Holds the one description of the commands and options from which the argument reader, the man
 * page and the bash completion work. Commands, Options and EditionValues each build their vector
 * on the first call and hand out the same one afterwards, so pointers and references into it stay
 * good between calls. The choices of --edition are derived from Editions, with keep added, and
 * MakeOptions puts them and the version code's limit into the texts. A check at compile time keeps
 * those choices distinct.
 */
#include "cli/OptionTable.h"

#include "core/Text.h"
#include "formats/Edition.h"
#include "formats/ExpansionName.h"

#include <string_view>

namespace kuzo::cli {

namespace {

// The value of --edition that keeps a WAD of unknown name non-standard: the question's Cancel.
constexpr char KeepValue[] = "keep";

// Each edition that the question offers has a value of its own, and none is keep's.
constexpr bool EditionValuesAreDistinct() {
    // The argument reader takes the first entry whose text equals the value, so of two equal
    // values the second could never be chosen. An empty one would be picked by a bare --edition=,
    // and keep is an entry that EditionValues adds itself.
    for (const GameEdition& edition : Editions) {
        if (!edition.offer) {
            continue;
        }
        const std::string_view value = edition.offer->editionValue;
        if (value.empty() || value == KeepValue) {
            return false;
        }
        for (const GameEdition& other : Editions) {
            if (&other != &edition && other.offer && value == other.offer->editionValue) {
                return false;
            }
        }
    }
    return true;
}
static_assert(EditionValuesAreDistinct(), "each --edition value names one answer");

// "neither A nor B": the names that a WAD's name is not.
std::string NoneOf(const std::vector<std::string>& names) {
    // The list must not be empty, since its first name is read whatever the size. One name gives
    // "not A", two give "neither A nor B", three give "none of A, B and C".
    if (names.size() == 1) {
        return "not " + names.front();
    }
    if (names.size() == 2) {
        return "neither " + names[0] + " nor " + names[1];
    }
    std::string text = "none of " + names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
        text += (i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

std::vector<std::string> WadNames() {
    std::vector<std::string> names;
    // Editions without an offer count too, unlike in EditionValues: their names are known ones as
    // well.
    for (const GameEdition& edition : Editions) {
        names.push_back(edition.wadName);
    }
    return names;
}

// "full / promo or free": the editions as prose says them.
std::string EditionWords() {
    std::vector<std::string> words;
    for (const GameEdition& edition : Editions) {
        words.push_back(ToLowerAscii(edition.logWord));
    }
    return OneOf(words);
}

// Keeps the order, so that the rule, the synopsis and the completion list the values alike.
std::vector<std::string> ValuesOf(const std::vector<EditionValue>& editionValues) {
    std::vector<std::string> values;
    for (const EditionValue& value : editionValues) {
        values.push_back(value.value);
    }
    return values;
}

// The order of the entries shows in the man page and the completion, and orPrevious depends on it:
// CommandSynopsis puts such an option into the brackets of the one before it, so --no-overwrite
// has to follow --overwrite with nothing between them that the same command takes.
std::vector<Option> MakeOptions() {
    const std::string maxVersionCode = std::to_string(MaxVersionCode);
    // EditionValues must not call Options in turn: this runs while the static in Options is being
    // initialised, and entering that initialisation again is undefined.
    const std::vector<std::string> editionValues = ValuesOf(EditionValues());
    // A rule has to fit into the reader's usage errors, so it is a phrase without a full stop:
    // --output-dir= with nothing after it gives "--output-dir takes a folder, not ''". A manPage
    // goes into the page as it stands, while option names pass through Roff, so it carries its own
    // roff requests and escaped minus signs. The fields follow their order in Option, as
    // designated initialisers require.
    return {
        {.kind = OptionKind::Quiet,
         .name = "--quiet",
         .shortName = "-q",
         .takenBy = EveryCommand,
         .help = "show only warnings, questions, failures and the last\n"
                 "line of each FILE",
         .manPage = R"(Show only what needs you: warnings, questions, failures and the last line of
each
.IR FILE ,
none of the values and progress lines on the way.)"},
        {.kind = OptionKind::OutputDir,
         .name = "--output-dir",
         .shortName = "-C",
         .valueName = "DIR",
         .rule = "a folder",
         .takenBy = EveryCommand,
         .completion = ValueCompletion::Folders,
         .help = "write the outputs into the folder DIR; check looks at\n"
                 "DIR",
         .manPage = R"(Write the outputs into the folder
.I DIR
instead of next to each
.IR FILE ;
.B check
then looks at
.I DIR
and names it as it was found, as a whole path with each link on the way
replaced by where it leads.
.I DIR
is opened once for all the
.IR FILE s,
and each writes into that one folder, whatever its name leads to meanwhile.
Also
.BI \-C DIR
and
.BI "\-\-output\-dir " DIR\fR.)"},
        {.kind = OptionKind::Overwrite,
         .name = "--overwrite",
         .takenBy = ExtractCommand | BuildCommand,
         .answers = MessageKind::OverwriteQuestion,
         .help = "replace an existing output file",
         .manPage = "Replace an existing output file."},
        {.kind = OptionKind::NoOverwrite,
         .name = "--no-overwrite",
         .takenBy = ExtractCommand | BuildCommand,
         .orPrevious = true,
         .answers = MessageKind::OverwriteQuestion,
         .help = "keep an existing output file and stop",
         .manPage = "Keep an existing output file and stop."},
        {.kind = OptionKind::Edition,
         .name = "--edition",
         .values = editionValues,
         .rule = OneOf(editionValues),
         .takenBy = BuildCommand,
         .answers = MessageKind::EditionQuestion,
         .completion = ValueCompletion::Values,
         .help = "edition of a WAD of unknown name; keep: non-standard",
         .manPage = "The edition of a WAD whose name is " + NoneOf(WadNames()) + ";\n" +
                    ".B keep\n"
                    "keeps the non-standard name."},
        {.kind = OptionKind::VersionCode,
         .name = "--version-code",
         .valueName = "N",
         .rule = "Android's version code, a whole number from 1 to " + maxVersionCode,
         .takenBy = BuildCommand | CheckCommand,
         .help = "Android's version code of the game (1 to " + maxVersionCode + "):\n" +
                 "the obb is named main.N.<package id>.obb",
         .manPage = "Android's version code of the game, a whole number from 1 to " +
                    maxVersionCode + ": the\nobb of a " + EditionWords() + " WAD is named\n" +
                    R"(.RI \%main. N . \%package .obb,
the name that the game reads, and the build no longer asks you to rename it.)"},
        {.kind = OptionKind::Package,
         .name = "--package",
         .valueName = "ID",
         .rule = "an Android package id (two or more parts joined by dots, each a letter "
                 "followed by letters, digits or _)",
         .takenBy = BuildCommand | CheckCommand,
         .help = "the package id of the game that reads the obb, such\n"
                 "as com.example.game, in place of the edition's",
         .manPage =
             R"(The package id of the game that reads the obb, such as \%com.example.game: two or
more parts joined by dots, each a letter followed by letters, digits or _.
It takes the place of the edition's package id in the obb's name, whatever the
edition; the free edition has a package id of its own.
A non-standard obb keeps its name with both options.)"},
        {.kind = OptionKind::Verify,
         .name = "--verify",
         .takenBy = ExtractCommand | BuildCommand,
         .help = "read each output back from the disk and compare it\n"
                 "with its source before it is named: a second read\n"
                 "of every byte",
         .manPage = R"(Read each output back from the disk, past the system's cache, and compare it
with its source before the outputs take their names: the WAD with the data in
the obb, the obb with its header and the WAD, each batch script with what was
written.
A difference fails the conversion, naming the file and the first byte that
differs, and leaves the folder as it was.
It costs a second read of every byte, from the disk, and of the source.)"},
        {.kind = OptionKind::Help,
         .name = "--help",
         .shortName = "-h",
         .help = "show this help",
         .manPage = "Show the help."},
        {.kind = OptionKind::Version,
         .name = "--version",
         .help = "show the version",
         .manPage = "Show the version."},
    };
}

} // namespace

const std::vector<CommandInfo>& Commands() {
    // The third field is the bit that an option's takenBy is tested against. The last one lists
    // the words that the completion passes to _kuzo_cli_files, so check gets both obb and wad. The
    // order here is also that of the man page's synopsis and of the names in a usage error.
    static const std::vector<CommandInfo> commands{
        {Command::Extract,
         "extract",
         ExtractCommand,
         "writes the WAD stored in each obb FILE next to it",
         {"obb"}},
        {Command::Build,
         "build",
         BuildCommand,
         "writes an obb holding each WAD FILE next to it",
         {"wad"}},
        {Command::Check,
         "check",
         CheckCommand,
         "reads each FILE (an obb by its name, otherwise a WAD) and tells whether it\n"
         "would convert without a warning; nothing is written",
         {"obb", "wad"}}};
    return commands;
}

const std::vector<Option>& Options() {
    // MatchOption hands out pointers into this vector, so it has to be one lasting object; a copy
    // made for each call would leave them dangling.
    static const std::vector<Option> options = MakeOptions();
    return options;
}

const std::vector<EditionValue>& EditionValues() {
    // The lambda is called on the spot and only once, which lets the finished vector be const.
    static const std::vector<EditionValue> values = [] {
        std::vector<EditionValue> all;
        for (const GameEdition& edition : Editions) {
            if (edition.offer) {
                all.push_back({edition.offer->editionValue, edition.offer->answer});
            }
        }
        all.push_back({KeepValue, Answer::Cancel});
        return all;
    }();
    return values;
}

// Fixed values win over a placeholder: --edition= is followed by its values with | between them,
// --output-dir gives --output-dir=DIR, and an option with neither, such as --quiet, gives its bare
// name.
std::string LongSpelling(const Option& option) {
    if (!option.values.empty()) {
        std::string spelled = option.name + "=";
        for (std::size_t i = 0; i < option.values.size(); ++i) {
            spelled += (i > 0 ? "|" : "") + option.values[i];
        }
        return spelled;
    }
    return option.valueName.empty() ? option.name : option.name + "=" + option.valueName;
}

std::string OneOf(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            // With extract, build and check, i = 1 puts a comma and i = 2, the last, puts "or":
            // "extract, build or check". A single word stands alone, and an empty list gives an
            // empty text.
            text += i + 1 == words.size() ? " or " : ", ";
        }
        text += words[i];
    }
    return text;
}

} // namespace kuzo::cli

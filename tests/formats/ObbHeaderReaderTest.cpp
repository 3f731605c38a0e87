/*
 * Writes small files, sound obbs and damaged ones, into a temporary folder and runs ReadObbHeader
 * on them. The recorded log is compared line for line, and the way the read ended is checked
 * through the busy changes, the working directory and the file handles. Sources refused for their
 * path or size, the values kept in the returned header and the cleaning of the stored name are
 * tested separately. The tables drive the parameterized tests, one test per row.
 */
#include "formats/ObbHeaderReader.h"

#include "tests/support/ConversionTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::Concat;
using test::HeaderLines;
using test::MakeObb;
using test::ObbFields;

// How the read ended. Early: refused before busy was set, with the working directory left where
// the test put it. CommonEnd: refused after busy went on, so busy goes off again and the start
// directory is restored. Passes: a header is returned, busy stays on and handle 1 can still be
// read.
enum class Exit { Early, CommonEnd, Passes };

struct HeaderRow {
    // Becomes part of the test's name, so GoogleTest needs it unique in the table and free of
    // spaces and punctuation.
    const char* name;
    Bytes file;
    std::vector<std::string> lines;
    Exit exit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeaderRow.
void PrintTo(const HeaderRow& row, std::ostream* os) {
    *os << row.name;
}

// The payload is set before change runs, so that a row can still replace it. Its 0xAA bytes can be
// told from the zeros that a read past the end gives.
ObbFields With(auto change) {
    ObbFields fields;
    fields.payload = Bytes(40, 0xAA);
    change(fields);
    return fields;
}

// A length beyond the end would grow the file instead. The one caller keeps 12 bytes of fields and
// 13 of name, 25 in all, which is enough to pass the size check and reach the missing fields.
Bytes Cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

const std::vector<std::string> firstTwo = {"Leading: 1",
                                           "(probably) Entry count: 1 (only one is supported)"};

std::vector<HeaderRow> Rows() {
    // Fits only the rows that set the name to "A".
    const std::vector<std::string> upToName = Concat(firstTwo, {"FName len: 1", "FName: A"});
    return {
        {"Sound", MakeObb(With([](ObbFields&) {})), HeaderLines("DATA_ANDROID.WAD", 40),
         Exit::Passes},
        {"SmallestContainer", MakeObb(With([](ObbFields& f) {
             // Six fields of 4 bytes and one byte of name make 25 bytes, which pass even without
             // payload; the 24 of TwentyFourBytes are too few.
             f.name = "A";
             f.payload = {};
         })),
         HeaderLines("A", 0), Exit::Passes},
        {"LeadingNotOne",
         MakeObb(With([](ObbFields& f) { f.leading = 2; })),
         {"Leading: 2", "Unexpected header. Exiting..."},
         Exit::CommonEnd},
        {"TwoEntries",
         MakeObb(With([](ObbFields& f) { f.entryCount = 2; })),
         {"Leading: 1", "(probably) Entry count: 2 (only one is supported)",
          "Archive is not supported", "If you are sure it's Tarnwhistle Android obb archive,",
          "please report on BXQ Board. Exiting..."},
         Exit::CommonEnd},
        {"NameTooLong", MakeObb(With([](ObbFields& f) { f.nameLenOverride = 256; })),
         Concat(firstTwo, {"FName len: 256", "Wad file name length too long. Exiting..."}),
         Exit::CommonEnd},
        {"NameLengthZero", MakeObb(With([](ObbFields& f) { f.nameLenOverride = 0; })),
         Concat(firstTwo, {"FName len: 0", "Wad file name length is null. Exiting..."}),
         Exit::CommonEnd},
        {"HeaderLenOneMore", MakeObb(With([](ObbFields& f) {
             f.name = "A";
             // The right value is 24 + 1 = 25. The refusal comes before the data length is logged.
             f.headerLenOverride = 26;
         })),
         Concat(upToName, {"Header len: 26", "Can't determine header end. Exiting..."}),
         Exit::CommonEnd},
        {"DataPastTheEnd", MakeObb(With([](ObbFields& f) {
             f.name = "A";
             // The file has 25 + 40 = 65 bytes, so 25 + 41 = 66 is one too many.
             f.dataLenOverride = 41;
         })),
         Concat(upToName,
                {"Header len: 25", "Data len: 41", "Data size exceeded file size. Exiting..."}),
         Exit::CommonEnd},
        {"DataLenAllBits", MakeObb(With([](ObbFields& f) {
             f.name = "A";
             // In 32 bits 25 + 4294967295 would wrap round to 24 and seem to fit, so this row
             // fails if the check is ever done in that width.
             f.dataLenOverride = 0xFFFFFFFF;
         })),
         Concat(upToName, {"Header len: 25", "Data len: 4294967295",
                           "Data size exceeded file size. Exiting..."}),
         Exit::CommonEnd},
        // The file ends right after the name: the fields after it read as zeros.
        {"HeaderPastTheEnd",
         Cut(MakeObb(With([](ObbFields& f) { f.name = std::string(13, 'N'); })), 25),
         Concat(firstTwo, {"FName len: 13", "FName: NNNNNNNNNNNNN", "Header len: 0",
                           "Can't determine header end. Exiting..."}),
         Exit::CommonEnd},
        {"DataAfterTheBlock", MakeObb(With([](ObbFields& f) {
             f.name = "A";
             // The file has 67 bytes where header and data account for 65; the surplus costs a
             // warning, not the conversion.
             f.trailing = {1, 2};
         })),
         Concat(upToName, {"Header len: 25", "Data len: 40",
                           "Warning: There is data after data block, will be lost", "FF FF FF FF"}),
         Exit::Passes},
        {"EndMarkerZero", MakeObb(With([](ObbFields& f) {
             f.name = "A";
             // A wrong marker is logged and warned about, but the read still passes.
             f.endMarker = 0;
         })),
         Concat(upToName, {"Header len: 25", "Data len: 40", "00 00 00 00",
                           "Warning: unexpected value at end of header"}),
         Exit::Passes},
        {"TwentyFourBytes", Bytes(24, 1), {"File is too small. Exiting..."}, Exit::Early},
        {"Empty", Bytes{}, {"File is empty, nothing to do. Exiting..."}, Exit::Early},
    };
}

// Shared by TEST_P and TEST_F; GetParam() may be called only in the former.
class HeaderReader : public test::ConversionTest, public ::testing::WithParamInterface<HeaderRow> {
protected:
    std::optional<OpenedObb> Read(const std::string& path) {
        state.SelectSource(ObbToWadMode, path);
        // Leaves the start directory, so that a reader that restores it can be told from one that
        // does not.
        EXPECT_EQ(::chdir(dir.Dir().c_str()), 0);
        return ReadObbHeader(state, host);
    }
};

TEST_P(HeaderReader, LogsEveryFieldAndStopsAtTheFirstFault) {
    const HeaderRow& row = GetParam();
    test::WriteFile(dir.Path("in.obb"), row.file);
    const std::optional<OpenedObb> obb = Read(dir.Path("in.obb"));

    // Compares the whole log, so a line too many after the refusal fails as well. As an EXPECT it
    // lets the checks of the exit run too.
    EXPECT_EQ(host.Log(), row.lines);
    switch (row.exit) {
    case Exit::Early:
        EXPECT_TRUE(host.BusyChanges().empty());
        EXPECT_FALSE(StartDirRestored());
        EXPECT_TRUE(HandlesClosed());
        EXPECT_FALSE(obb);
        break;
    case Exit::CommonEnd:
        EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
        EXPECT_TRUE(StartDirRestored());
        EXPECT_TRUE(HandlesClosed());
        EXPECT_FALSE(obb);
        break;
    case Exit::Passes: {
        // Has to be an ASSERT: obb is dereferenced below.
        ASSERT_TRUE(obb);
        EXPECT_EQ(host.BusyChanges(), std::vector<bool>{true});
        EXPECT_FALSE(StartDirRestored());
        // The size is that of the whole file, including bytes after the data block.
        EXPECT_EQ(obb->size, static_cast<std::int64_t>(row.file.size()));
        // Handle 1 stands at the first payload byte.
        std::array<std::uint8_t, 1> next{};
        state.handle1.ReadOrZero(next);
        // SmallestContainer has no payload, so its read past the end gives 0.
        EXPECT_EQ(next[0], obb->header.DataLen == 0 ? 0 : 0xAA);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, HeaderReader, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderReader, SourcesThatCannotBeAContainer) {
    struct Case {
        std::string path;
        std::vector<std::string> lines;
    };
    // 2^32 bytes, one more than an unsigned 32-bit length can express. A sparse file has that size
    // without the data being written.
    test::MakeSparseFile(dir.Path("huge.obb"), 4294967296LL);
    const std::vector<Case> cases = {
        {"", {"Select input file first!"}},
        {dir.Path("missing.obb"), {"File not found. Exiting..."}},
        {dir.Dir(), {"File not found. Exiting..."}},
        {dir.Path("huge.obb"),
         {"File is too big. Expected max 4294967295 Bytes, got 4294967296", "Exiting..."}},
    };
    for (const Case& c : cases) {
        // All cases share one host, so lines of the case before would otherwise count for this
        // one.
        host.Reset();
        EXPECT_FALSE(Read(c.path));
        EXPECT_EQ(host.Log(), c.lines) << c.path;
        EXPECT_TRUE(host.BusyChanges().empty());
        EXPECT_TRUE(HandlesClosed());
    }
}

// The colon is replaced one for one, so the stored length of 9 still matches the cleaned name, and
// the header length is 24 + 9 = 33.
TEST_F(HeaderReader, KeepsTheFieldsAndTheCleanedName) {
    test::WriteFile(dir.Path("in.obb"), MakeObb(With([](ObbFields& f) { f.name = "da:ta.wad"; })));
    const std::optional<OpenedObb> obb = Read(dir.Path("in.obb"));
    ASSERT_TRUE(obb);
    EXPECT_EQ(obb->header.FName, "da_ta.wad");
    EXPECT_EQ(obb->header.FNameLen, 9u);
    EXPECT_EQ(obb->header.HeaderLen, 33u);
    EXPECT_EQ(obb->header.DataLen, 40u);
    EXPECT_EQ(obb->header.EndMarker, 0xFFFFFFFFu);
}

struct NameRow {
    const char* name;
    std::string raw;
    std::string clean;
    std::vector<std::string> replacedBytes; // in order
};

void PrintTo(const NameRow& row, std::ostream* os) {
    *os << row.name;
}

class NameCleaning : public ::testing::TestWithParam<NameRow> {};

// The log holds two lines for each replaced byte, then the raw name if it differs, and last the
// clean name: "DATA:ANDROID.WAD" gives four lines, an unchanged name one.
TEST_P(NameCleaning, ReplacesWhatAFileNameCannotHold) {
    const NameRow& row = GetParam();
    test::RecordingHost host;
    EXPECT_EQ(CleanStoredName(row.raw, host), row.clean);
    std::vector<std::string> expected;
    for (const std::string& b : row.replacedBytes) {
        expected.push_back("Non allowed character (" + b + ") in file name");
        expected.push_back("Replaced with underscore...");
    }
    if (row.raw != row.clean) {
        expected.push_back("FName from file: " + row.raw);
    }
    expected.push_back("FName: " + row.clean);
    EXPECT_EQ(host.Log(), expected);
}

// The ZeroByte row passes its length explicitly, as a string built from the bare literal would end
// at the zero.
INSTANTIATE_TEST_SUITE_P(
    Names, NameCleaning,
    ::testing::Values(NameRow{"Unchanged", "DATA_ANDROID.WAD", "DATA_ANDROID.WAD", {}},
                      NameRow{"LowerCaseStays", "data_android.wad", "data_android.wad", {}},
                      NameRow{"ColonFifth", "DATA:ANDROID.WAD", "DATA_ANDROID.WAD", {"58"}},
                      NameRow{"LeadingSpaceTrailingDot", " name.", "_name_", {"32", "46"}},
                      NameRow{"InnerDotsAndSpacesStay", ".my data.v2.wad", ".my data.v2.wad", {}},
                      NameRow{"OnlyLastTrailingDot", "a..", "a._", {"46"}},
                      NameRow{"SingleDot", ".", "_", {"46"}},
                      NameRow{"SingleSpace", " ", "_", {"32"}},
                      NameRow{"ZeroByte", std::string("a\0b", 3), "a_b", {"0"}},
                      NameRow{"ControlBytes", "\x1f\x01x", "__x", {"31", "1"}},
                      NameRow{"Reserved",
                              "\"*/:<>?\\|",
                              "_________",
                              {"34", "42", "47", "58", "60", "62", "63", "92", "124"}},
                      NameRow{
                          "HighBytesAndDeletePass", "\x7f\x80\xff.wad", "\x7f\x80\xff.wad", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kuzo

/*
 * Tests the state stream, a file with one header followed by records appended one at a time. Small
 * record types are written through StateStreamWriter and read back through StateStreamReader,
 * header first and then record by record. The tests cover round trips, records whose fields differ
 * from the reader's type, cut files, foreign files and values that do not fit their field. A clean
 * end and a damaged record must stay distinguishable, since one ends the reading normally and the
 * other is a decode error.
 */
#include "StateStream.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace fetchrelay::download {
namespace {

using OffsetMap = std::map<std::string, std::int64_t>;

// Each F takes a type and a field name. The map goes by its alias OffsetMap because the comma in
// its template arguments would otherwise split the macro argument in two.
#define NOTE_FIELDS(F, L)                                                                          \
    F(std::string, Path)                                                                           \
    F(std::int64_t, Size)                                                                          \
    F(OffsetMap, Offsets)                                                                          \
    F(std::vector<std::string>, Names)
struct Note
{
    FR_STATE_RECORD(Note, NOTE_FIELDS)
};

// The same record as a later version would write it: one field more.
#define NOTE_V2_FIELDS(F, L) NOTE_FIELDS(F, L) F(bool, Flag)
struct NoteV2
{
    FR_STATE_RECORD(NoteV2, NOTE_V2_FIELDS)
};

// A record type can itself be the type of a field.
#define TAGGED_FIELDS(F, L) F(std::string, Path) F(Note, Inner)
struct Tagged
{
    FR_STATE_RECORD(Tagged, TAGGED_FIELDS)
};

// Only the path and size vary. The backslash and the non-ASCII name check that text survives the
// round trip, and the offsets are listed out of order although the map keeps them sorted.
Note note(const std::string &path, std::int64_t size)
{
    Note n;
    n.Path = path;
    n.Size = size;
    n.Offsets = {{"c1", 4096}, {"c0", 0}};
    n.Names = {"data\\a.pak", "é.bin"};
    return n;
}

class StateStreamTest : public SandboxTest
{
protected:
    // EXPECT is used because an ASSERT returns without a value, which a function returning File
    // cannot do.
    File open(int flags)
    {
        Result<File> file = File::open(file_, flags | O_CLOEXEC, 0666);
        EXPECT_TRUE(file.ok()) << file.error().text();
        return std::move(file.value());
    }
    // Writes the header of `R` and `records`, each append on the stream opened anew at its end.
    template<class R>
    void writeStream(const std::vector<R> &records)
    {
        {
            // The inner scope ends this File before the appends open their own. The writer returns
            // an Error that is false on success, hence ASSERT_FALSE.
            File f = open(O_WRONLY | O_CREAT | O_TRUNC);
            ASSERT_FALSE(StateStreamWriter(f).writeHeader<R>());
        }
        for (const R &r : records) {
            File f = open(O_WRONLY | O_APPEND);
            ASSERT_FALSE(StateStreamWriter(f).append(r));
        }
    }
    std::int64_t size() const { return QFileInfo(QString::fromStdString(file_)).size(); }

    const std::string file_ = path("state.bin").toStdString();
};

TEST_F(StateStreamTest, RecordsAppendedToTheStreamReadBackInOrderToACleanEnd)
{
    writeStream(std::vector<Note>{note("a", 1), note("b\\c", 2), Note{}});

    File f = open(O_RDONLY);
    StateStreamReader reader(f);
    // The result has three outcomes: an error, success without a header for an empty file, and
    // success with one. The name passed in must match the type the stream holds.
    Result<std::optional<StateStreamHeader>> header = reader.readHeader("Note");
    ASSERT_TRUE(header.ok()) << header.error().text();
    ASSERT_TRUE(header.value());
    EXPECT_EQ(header.value()->typeHash, common::CalculateTypeReflectHash<Note>());
    std::vector<Note> read;
    for (;;) {
        // An error means a damaged record, while success with an empty optional means the stream
        // ended exactly after a record. Only the latter leaves the loop normally.
        Result<std::optional<Note>> next = reader.next<Note>();
        ASSERT_TRUE(next.ok()) << next.error().text();
        if (!next.value())
            break;
        read.push_back(*next.value());
    }
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        // Rebuilds what was written: index 0 gives note("a", 1), index 1 gives note("b\\c", 2) and
        // index 2 the default record.
        const Note expected = i == 2 ? Note{} : note(i == 0 ? "a" : "b\\c", std::int64_t(i + 1));
        EXPECT_EQ(common::CalculateReflectHash(read[i]), common::CalculateReflectHash(expected));
    }
    EXPECT_EQ(read[1].Offsets, (OffsetMap{{"c0", 0}, {"c1", 4096}}));
    EXPECT_EQ(read[1].Names, note("", 0).Names);
}

TEST_F(StateStreamTest, FieldsMatchByNameMissingOnesReadAsZeroAndUnknownOnesAreSkipped)
{
    NoteV2 newer;
    newer.Path = "p";
    newer.Size = 9;
    newer.Flag = true;
    writeStream(std::vector<NoteV2>{newer});
    {
        File f = open(O_RDONLY);
        StateStreamReader reader(f);
        // No type name is given, because the stream holds NoteV2 records and asking for "Note"
        // would be refused.
        ASSERT_TRUE(reader.readHeader().ok());
        Result<std::optional<Note>> older = reader.next<Note>();
        ASSERT_TRUE(older.ok()) << older.error().text();
        EXPECT_EQ(older.value()->Path, "p");
        EXPECT_EQ(older.value()->Size, 9);
    }

    writeStream(std::vector<Note>{note("q", 3)});
    File f = open(O_RDONLY);
    StateStreamReader reader(f);
    Result<std::optional<StateStreamHeader>> header = reader.readHeader();
    ASSERT_TRUE(header.ok());
    // The differing type hash does not stop the read below; fields are still matched by name.
    EXPECT_NE(header.value()->typeHash, common::CalculateTypeReflectHash<NoteV2>());
    Result<std::optional<NoteV2>> upgraded = reader.next<NoteV2>();
    ASSERT_TRUE(upgraded.ok()) << upgraded.error().text();
    EXPECT_EQ(upgraded.value()->Path, "q");
    EXPECT_FALSE(upgraded.value()->Flag);
}

TEST_F(StateStreamTest, NestedRecordsRoundTrip)
{
    Tagged t;
    t.Path = "x";
    t.Inner = note("in", 5);
    writeStream(std::vector<Tagged>{t});
    File f = open(O_RDONLY);
    StateStreamReader reader(f);
    ASSERT_TRUE(reader.readHeader("Tagged").ok());
    Result<std::optional<Tagged>> read = reader.next<Tagged>();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(common::CalculateReflectHash(*read.value()), common::CalculateReflectHash(t));
}

TEST_F(StateStreamTest, ACutLastRecordIsADecodeErrorAfterTheWholeOnes)
{
    writeStream(std::vector<Note>{note("a", 1), note("b", 2)});
    // The full length serves every pass, as each one rewrites the same two records.
    const std::int64_t whole = size();
    for (const std::int64_t cut : {std::int64_t(1), std::int64_t(3), std::int64_t(10)}) {
        SCOPED_TRACE(cut);
        // The previous pass cut the file, so it is written afresh. The names in a note alone take
        // more than 10 bytes, so even the largest cut stays within the second record.
        writeStream(std::vector<Note>{note("a", 1), note("b", 2)});
        ASSERT_EQ(::truncate(file_.c_str(), whole - cut), 0);
        File f = open(O_RDONLY);
        StateStreamReader reader(f);
        ASSERT_TRUE(reader.readHeader("Note").ok());
        Result<std::optional<Note>> first = reader.next<Note>();
        ASSERT_TRUE(first.ok());
        EXPECT_EQ(first.value()->Path, "a");
        // The remains of the record must give an error, not pass for a clean end, or a lost record
        // would go unnoticed.
        Result<std::optional<Note>> second = reader.next<Note>();
        ASSERT_FALSE(second.ok());
        EXPECT_TRUE(second.error().is(kStateDecodeError)) << second.error().text();
    }
}

TEST_F(StateStreamTest, EmptyFileHasNoHeaderAndOtherFilesAreRefused)
{
    {
        // An empty file is not an error: the read succeeds and yields no header.
        File f = open(O_RDWR | O_CREAT | O_TRUNC);
        Result<std::optional<StateStreamHeader>> header = StateStreamReader(f).readHeader();
        ASSERT_TRUE(header.ok());
        EXPECT_FALSE(header.value());
    }
    // With no records the file holds just the header, which is enough to refuse the wrong type.
    writeStream(std::vector<Tagged>{});
    {
        File f = open(O_RDONLY);
        Result<std::optional<StateStreamHeader>> header = StateStreamReader(f).readHeader("Note");
        ASSERT_FALSE(header.ok());
        EXPECT_EQ(header.error().text(), "state stream: holds Tagged records, not Note");
    }
    writeFile("state.bin", "{\"not\": \"a state file\"}");
    File f = open(O_RDONLY);
    Result<std::optional<StateStreamHeader>> header = StateStreamReader(f).readHeader();
    ASSERT_FALSE(header.ok());
    EXPECT_TRUE(header.error().is(kStateDecodeError));
}

// WidthsMap is declared only after this macro, which works because the name is looked up where the
// macro is expanded, inside Widths.
#define WIDTHS_FIELDS(F, L)                                                                        \
    F(std::int32_t, Count)                                                                         \
    F(std::uint32_t, Sum)                                                                          \
    F(WidthsMap, ByIndex)
using WidthsMap = std::map<std::int32_t, Note>;
struct Widths
{
    FR_STATE_RECORD(Widths, WIDTHS_FIELDS)
};

// Reading is strict about number types: even 2.0 is refused for an integer field, though its value
// is whole. The range cases lie outside their types: 1 << 63 is one more than the largest int64,
// and 1 << 40 is far above the int32 limit of 2147483647.
TEST_F(StateStreamTest, AFieldOfAnotherTypeOrANumberItsTypeDoesNotHoldIsADecodeError)
{
    using nlohmann::json;
    // A map with integer keys is stored as a list of [key, value] pairs, whereas Offsets, with
    // text keys, is stored as an object.
    const auto pair = [](json key, json value) {
        return json::array({key, value});
    };
    // Each case fills either note or widths and leaves the other null, which decides the record
    // type used for both writing and reading.
    const struct
    {
        const char *what;
        json note;   // read as a Note when not null
        json widths; // read as Widths when not null
    } cases[] = {
        {"text for an integer", {{"Size", "not a number"}}, nullptr},
        {"a huge float for an integer", {{"Size", 3.43978e+213}}, nullptr},
        {"a float with no fraction for an integer", {{"Size", 2.0}}, nullptr},
        {"true for an integer", {{"Size", true}}, nullptr},
        {"a float in a map of integers", {{"Offsets", {{"c1", 3.43978e+213}}}}, nullptr},
        {"an integer beyond int64", {{"Size", json(std::uint64_t(1) << 63)}}, nullptr},
        {"a list that is not one", {{"Names", "a"}}, nullptr},
        {"a float in a nested record",
         nullptr,
         {{"ByIndex", json::array({pair(1, {{"Size", -1e300}})})}}},
        {"a float for a map's integer key",
         nullptr,
         {{"ByIndex", json::array({pair(1.5, json::object())})}}},
        {"a map entry that is not a pair", nullptr, {{"ByIndex", json::array({json::array({1})})}}},
        {"an integer beyond int32", nullptr, {{"Count", std::int64_t(1) << 40}}},
        {"a negative integer for an unsigned one", nullptr, {{"Sum", -1}}},
    };
    // Each bad record follows a good one, which still reads.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const json &raw = c.note.is_null() ? c.widths : c.note;
        if (c.note.is_null())
            writeStream(std::vector<Widths>{Widths{}});
        else
            writeStream(std::vector<Note>{note("a", 1)});
        {
            File w = open(O_WRONLY | O_APPEND);
            // Appending raw JSON bypasses the record type, which could not hold such a value in
            // the first place.
            ASSERT_FALSE(StateStreamWriter(w).append(raw));
        }
        File f = open(O_RDONLY);
        StateStreamReader reader(f);
        ASSERT_TRUE(reader.readHeader().ok());
        // Kept outside the branches because their results have different types, while the check on
        // the error is the same.
        Error err;
        if (c.note.is_null()) {
            // The good record must be consumed first, so that the next read meets the bad one.
            ASSERT_TRUE(reader.next<Widths>().ok());
            Result<std::optional<Widths>> bad = reader.next<Widths>();
            ASSERT_FALSE(bad.ok());
            err = bad.error();
        } else {
            ASSERT_TRUE(reader.next<Note>().ok());
            Result<std::optional<Note>> bad = reader.next<Note>();
            ASSERT_FALSE(bad.ok());
            err = bad.error();
        }
        EXPECT_TRUE(err.is(kStateDecodeError)) << err.text();
    }
}

// Counterpart of the refusals above: the extreme values themselves must pass. The keys -3 and 7
// show that negative map keys survive too.
TEST_F(StateStreamTest, IntegersAtTheEdgesOfTheirTypesAndMapsWithIntegerKeysRoundTrip)
{
    Widths w;
    w.Count = std::numeric_limits<std::int32_t>::min();
    w.Sum = std::numeric_limits<std::uint32_t>::max();
    w.ByIndex[-3] = note("x", std::numeric_limits<std::int64_t>::max());
    w.ByIndex[7] = note("y", std::numeric_limits<std::int64_t>::min());
    writeStream(std::vector<Widths>{w});
    File f = open(O_RDONLY);
    StateStreamReader reader(f);
    ASSERT_TRUE(reader.readHeader("Widths").ok());
    Result<std::optional<Widths>> read = reader.next<Widths>();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(common::CalculateReflectHash(*read.value()), common::CalculateReflectHash(w));
    // Checked directly as well, so the int64 minimum is compared by value and not just through the
    // hash.
    EXPECT_EQ(read.value()->ByIndex.at(7).Size, std::numeric_limits<std::int64_t>::min());
}

} // namespace
} // namespace fetchrelay::download

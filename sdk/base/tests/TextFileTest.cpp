// Text, path and file helpers.
#include "file_util.h"
#include "string_util.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(StringPrintf, FormatsAcrossTheStackBuffer)
{
    // With the terminating zero, 1023 characters take 1024 bytes and 1024 characters take 1025, so
    // the middle two lengths sit on either side of a 1024-byte limit.
    for (const std::size_t length :
         {std::size_t(0), std::size_t(1023), std::size_t(1024), std::size_t(5000)}) {
        SCOPED_TRACE(length);
        const std::string expected(length, 'x');
        EXPECT_EQ(qbase::StringPrintf("%s", expected.c_str()), expected);
    }
    std::string reused = "old";
    // This overload replaces what the string held and also returns the result, unlike
    // StringAppendV below, which keeps the "x".
    EXPECT_EQ(qbase::StringPrintf(reused, "%d-%s", 7, "a"), "7-a");
    EXPECT_EQ(reused, "7-a");
    std::string appended = "x";
    const auto append = [&appended](const char *format, ...) {
        va_list args;
        va_start(args, format);
        qbase::StringAppendV(format, args, appended);
        va_end(args);
    };
    append("%c%c", 'y', 'z');
    EXPECT_EQ(appended, "xyz");
}

TEST(StringReplaceAll, NonOverlappingFromTheStart)
{
    // In "aaa" the match at index 0 uses two characters and the search goes on at index 2, where a
    // single "a" is left: "ba", one replacement. Inserted text is not searched again, or "a" to
    // "aa" would never end. An empty search string changes nothing.
    const struct
    {
        std::string search, replacement, subject, result;
        int count;
    } cases[] = {
        {"aa", "b", "aaa", "ba", 1},
        {"a", "aa", "aba", "aabaa", 2},
        {"", "x", "abc", "abc", 0},
        {"q", "x", "abc", "abc", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subject + "/" + c.search);
        std::string subject = c.subject;
        EXPECT_EQ(qbase::StringReplaceAll(c.search, c.replacement, subject), c.count);
        EXPECT_EQ(subject, c.result);
        std::u16string wide = qbase::UTF8ToUTF16(c.subject);
        EXPECT_EQ(qbase::StringReplaceAll(qbase::UTF8ToUTF16(c.search),
                                          qbase::UTF8ToUTF16(c.replacement), wide),
                  c.count);
        EXPECT_EQ(wide, qbase::UTF8ToUTF16(c.result));
    }
}

TEST(StringTrim, BlanksAreSpaceAndCodesBelowThirty)
{
    std::string right = std::string("ab\x1e\x1f") + "\t \n";
    // 0x1e and 0x1f are 30 and 31, just past the limit, so trimming stops there although they are
    // control characters.
    EXPECT_EQ(qbase::StringTrimRight(right), "ab\x1e\x1f");
    std::string left = "\r\n\t x ";
    EXPECT_EQ(qbase::StringTrimLeft(left), "x ");
    std::u16string wide = u"  \u00e9t\u00e9\t";
    EXPECT_EQ(qbase::StringTrimRight(qbase::StringTrimLeft(wide)), u"\u00e9t\u00e9");
    EXPECT_EQ(qbase::StringTrimRight("a b  "), "a b");
    EXPECT_EQ(qbase::StringTrimRight(u"a\x1f\x01"), u"a\x1f");
    std::string spread = " a\tb\r\nc \xc3\xa9";
    // Blanks inside the text go as well. The two bytes of the accented letter must stay: as signed
    // chars they are negative, and a plain comparison with 30 would drop them.
    EXPECT_EQ(qbase::StringRemoveBlanks(spread), "abc\xc3\xa9");
}

TEST(StringTokenize, DropsEmptyPieces)
{
    EXPECT_EQ(qbase::StringTokenize(",a,,b,", ","), (std::vector<std::string>{"a", "b"}));
    // The second argument is a set of single separators, not a sequence: "=;" never occurs as such
    // in this text.
    EXPECT_EQ(qbase::StringTokenize("k=v;x", "=;"), (std::vector<std::string>{"k", "v", "x"}));
    EXPECT_TRUE(qbase::StringTokenize(",,,", ",").empty());
}

TEST(UTF8ToUTF16, WellFormedInputOnly)
{
    // An empty text marks input that is refused as a whole: in "bad-continuation" even the valid
    // leading "a" is lost. The surrogate row encodes U+D800, and the above-max row U+110000, one
    // past the last code point.
    const struct
    {
        const char *name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"two-byte", "\xc3\xa9", u"\u00e9"},
        {"four-byte-to-surrogates", "\xf0\x9f\x98\x80", u"\U0001F600"},
        {"cut-off", "\xc3", u""},
        {"overlong", "\xc0\xaf", u""},
        {"surrogate", "\xed\xa0\x80", u""},
        {"above-max", "\xf4\x90\x80\x80", u""},
        {"bad-continuation", "a\xe6\x41\x41", u""},
        {"long-ascii", std::string(10000, 'a'), std::u16string(10000, u'a')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qbase::UTF8ToUTF16(c.bytes), c.text);
        // Refused input has no text to convert back, so only the well-formed rows make the round
        // trip.
        if (!c.text.empty()) {
            EXPECT_EQ(qbase::UTF16ToUTF8(c.text), c.bytes);
        }
    }
    // In this direction an unpaired surrogate becomes U+FFFD (EF BF BD) and the rest is kept. The
    // literal is split because "b" is a hex digit and would otherwise extend the escape.
    EXPECT_EQ(qbase::UTF16ToUTF8(u"a\xd800"
                                 "b"),
              "a\xef\xbf\xbd"
              "b")
        << "unpaired surrogate";
}

TEST(FilePath, DirectoryAndFileNameParts)
{
    // Both slashes separate. A separator at index 0 does not count, so "/" and "\file" have no
    // directory part. A path that ends in a separator has a directory but no name.
    const struct
    {
        std::string path;
        bool hasDirectory;
        std::string directory;
        bool hasName;
        std::string name;
    } cases[] = {
        {"c:\\dir\\file", true, "c:\\dir\\", true, "file"},
        {"c:\\dir\\", true, "c:\\dir\\", false, ""},
        {"\\file", false, "", false, ""},
        {"file", false, "", false, ""},
        {"a/b", true, "a/", true, "b"},
        {"/", false, "", false, ""},
        {"", false, "", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // The marker text shows that a call returning false leaves its output argument alone.
        std::string directory = "untouched", name = "untouched";
        EXPECT_EQ(qbase::FilePathApartDirectory(c.path, directory), c.hasDirectory);
        EXPECT_EQ(directory, c.hasDirectory ? c.directory : "untouched");
        EXPECT_EQ(qbase::FilePathApartFileName(c.path, name), c.hasName);
        EXPECT_EQ(name, c.hasName ? c.name : "untouched");
        std::u16string wideDirectory;
        EXPECT_EQ(qbase::FilePathApartDirectory(qbase::UTF8ToUTF16(c.path), wideDirectory),
                  c.hasDirectory);
        std::string replaced = "untouched";
        // Replacing needs only a directory, not an old name: "c:\dir\" becomes "c:\dir\new.log".
        EXPECT_EQ(qbase::FilePathReplaceFileName(c.path, "new.log", replaced), c.hasDirectory);
        EXPECT_EQ(replaced, c.hasDirectory ? c.directory + "new.log" : "untouched");
    }
    std::u16string wide;
    EXPECT_TRUE(qbase::FilePathReplaceFileName(u"/a/b", u"c", wide));
    EXPECT_EQ(wide, u"/a/c");
}

class Files : public SandboxTest
{
protected:
    std::u16string wide(const QString &relative = {}) const
    {
        return path(relative).toStdU16String();
    }
};

TEST_F(Files, WriteReadAndDelete)
{
    const std::u16string file = wide(u8"d\u00e9j\u00e0.bin");
    // The explicit length keeps the leading zero byte, where a plain C string would end. With the
    // 70000 that follow, the write must report 70008 bytes.
    const std::string content = std::string("\0\x01binary", 8) + std::string(70000, 'z');
    EXPECT_EQ(qbase::WriteFile(file, content), std::int32_t(content.size()));
    struct stat status;
    ASSERT_EQ(::stat(qbase::UTF16ToUTF8(file).c_str(), &status), 0);
    // The mask drops the file type bits. What remains is read and write for the owner and nothing
    // for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(qbase::FilePathExists(file, false));
    EXPECT_FALSE(qbase::FilePathExists(file, true));
    EXPECT_TRUE(qbase::FilePathExists(wide(), true));

    // Reading appends to the string, so the old text stays in front, and the string has to be
    // cleared before the next read.
    std::string read = "kept:";
    ASSERT_TRUE(qbase::ReadFileToString(file, read));
    EXPECT_EQ(read, "kept:" + content);

    EXPECT_EQ(qbase::WriteFile(file, "short"), 5) << "truncates";
    read.clear();
    ASSERT_TRUE(qbase::ReadFileToString(file, read));
    EXPECT_EQ(read, "short");

    EXPECT_TRUE(qbase::DeleteFile(file));
    EXPECT_FALSE(qbase::DeleteFile(file));
    EXPECT_FALSE(qbase::ReadFileToString(file, read));
    // Missing folders are not created. Failure is -1, which differs from the 0 of an empty write.
    EXPECT_EQ(qbase::WriteFile(wide("missing/folder/x"), "x"), -1);
}

TEST_F(Files, OpenFileModes)
{
    const std::u16string file = wide("log.txt");
    std::FILE *append = qbase::OpenFile(file, "ab");
    ASSERT_NE(append, nullptr);
    std::fputs("one", append);
    std::fclose(append);
    // Each append stream is closed before the next step, which flushes it, and both append modes
    // must add to the file without emptying it.
    append = qbase::OpenFile(file, "a+");
    ASSERT_NE(append, nullptr);
    std::fputs("two", append);
    std::fclose(append);
    std::string read;
    ASSERT_TRUE(qbase::ReadFileToString(file, read));
    EXPECT_EQ(read, "onetwo");
    // The file exists at this point, so these two calls fail on the mode alone: a wrong first
    // letter, then a wrong letter after a valid one.
    EXPECT_EQ(qbase::OpenFile(file, "q"), nullptr);
    EXPECT_EQ(qbase::OpenFile(file, "rz"), nullptr);
    EXPECT_EQ(qbase::OpenFile(wide("absent"), "r"), nullptr);
}

} // namespace

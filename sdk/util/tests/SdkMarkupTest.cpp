// Library markup to rich text and visible text, cutting and breaking from the end, and label
// line breaking with a label that fits a fixed number of characters per line.
#include "sdk_markup.h"

#include <gtest/gtest.h>

namespace {

// A label of `perLine` characters a line, 20 pixels per line; a line feed starts a new line.
class FakeLabel : public LabelMeasurer
{
public:
    explicit FakeLabel(std::size_t perLine)
        : m_perLine(perLine)
    {}

    int MeasureHeight(const std::u16string &text) override
    {
        const std::u16string visible = StripSdkTags(text);
        std::size_t count = 0, start = 0;
        for (std::size_t end = 0; end <= visible.size(); ++end) {
            if (end == visible.size() || visible[end] == u'\n') {
                const std::size_t length = end - start;
                count += length == 0 ? 1 : (length + m_perLine - 1) / m_perLine;
                start = end + 1;
            }
        }
        return static_cast<int>(count) * 20;
    }

private:
    std::size_t m_perLine;
};

TEST(SdkMarkup, WrapAndStrip)
{
    struct Case
    {
        const char *name;
        std::u16string text;
        std::u16string wrapped;
        std::u16string visible;
    };
    const Case cases[] = {
        {"plain", u"no tags <b>", u"no tags <b>", u"no tags <b>"},
        {"link-colour-bold",
         u"X<vasdk bold=\"true\" color=\"0xFF6600\" action=\"A\" href=\"H\">T</vasdk>Y",
         u"X<a A::H><c #FF6600><b>T</b></c></a>Y", u"XTY"},
        {"addresses-without-action", u"<vasdk href=\"H\" href_2=\"I\">T</vasdk>", u"T", u"T"},
        {"colour-without-0x", u"<vasdk color=\"FF6600\">T</vasdk>", u"T", u"T"},
        {"underline-and-two-addresses",
         u"a<vasdk underline=\"true\" action=\"open\" href=\"h1\" href_2=\"h2\">T</vasdk>b"
         u"<vasdk bold=\"false\">U</vasdk>",
         u"a<a open::h1::h2><u>T</u></a>bU", u"aTbU"},
        {"unclosed-span-is-plain", u"a<vasdk bold=\"true\">T", u"a<vasdk bold=\"true\">T",
         u"a<vasdk bold=\"true\">T"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapSdkTags(c.text), c.wrapped);
        EXPECT_EQ(StripSdkTags(c.text), c.visible);
    }
}

TEST(SdkMarkup, CutFromEndKeepsTagsBalanced)
{
    const std::u16string text = u"ab<vasdk bold=\"true\">cde</vasdk>f";
    struct Case
    {
        std::size_t n;
        std::u16string expected;
    };
    const Case cases[] = {
        {0, text},
        {1, u"ab<vasdk bold=\"true\">cde</vasdk>"},
        {2, u"ab<vasdk bold=\"true\">cd</vasdk>"},
        {4, u"ab<vasdk bold=\"true\"></vasdk>"},
        {5, u"a"},
        {9, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(CutSdkTextFromEnd(text, c.n), c.expected);
    }
    EXPECT_EQ(CutSdkTextFromEnd(u"", 3), u"");
}

TEST(SdkMarkup, BreakFromEndKeepsNumbersWholeAndPunctuationOffLineStarts)
{
    struct Case
    {
        const char *name;
        std::u16string text;
        std::size_t n;
        std::u16string expected;
    };
    const Case cases[] = {
        {"plain", u"abcdef", 2, u"abcd\nef"},
        {"inside-a-number", u"abc12345", 3, u"abc\n12345"},
        {"before-punctuation", u"abcd，ef", 3, u"abc\nd，ef"},
        {"start-of-span-text", u"ab<vasdk>cde</vasdk>f", 4, u"ab<vasdk>\ncde</vasdk>f"},
        {"before-a-span", u"ab<vasdk>cde</vasdk>f", 5, u"a\nb<vasdk>cde</vasdk>f"},
        {"punctuation-only", u"，。！", 1, u"，。！"},
        {"whole-text", u"abc", 3, u"abc"},
        {"empty", u"", 1, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InsertLineBreakFromEnd(c.text, c.n, u'\n'), c.expected);
    }
}

TEST(SdkMarkup, LabelLineBreaking)
{
    struct Case
    {
        const char *name;
        std::size_t perLine;
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {"single-character-last-line", 10, u"abcdefghijklmnopqrstu",
         u"abcdefghijklmnopqrs\ntu"},
        {"punctuation-first-on-second-line", 20,
         u"abcdefghijklmnopqrst，uvwxyzABCDEFGHIJKLMNOPQR",
         u"abcdefghijklmnopqrs\nt，uvwxyzABCDEFGHIJKLMNOPQR"},
        {"two-paragraphs-trailing-line-feed", 20, u"short\nother\n", u"short\nother"},
        {"punctuation-only-paragraph-ends", 10, std::u16string(21, u'。'),
         std::u16string(21, u'。')},
        {"one-line", 40, u"abcdefghijklmnopqrstu", u"abcdefghijklmnopqrstu"},
        {"empty", 10, u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeLabel label(c.perLine);
        EXPECT_EQ(FormatLabelText(label, c.text), c.expected);
    }
}

TEST(SdkMarkup, Splitting)
{
    std::vector<std::u16string> pieces{u"kept"};
    SplitWString(u"a\n\nb\n", u"\n", pieces);
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"kept", u"a", u"", u"b"}));
    pieces.clear();
    SplitWString(u"", u"\n", pieces);
    EXPECT_TRUE(pieces.empty());
    SplitWString(u"one", u"\n", pieces);
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"one"}));

    struct Case
    {
        std::string name;
        std::string first;
        std::vector<std::string> rest;
    };
    const Case cases[] = {
        {"act::h1::h2", "act", {"h1", "h2"}},
        {"act::", "act", {""}},
        {"act", "act", {}},
        {"", "unchanged", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string first = "unchanged";
        std::vector<std::string> rest;
        SplitByDoubleColon(c.name, first, rest);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(rest, c.rest);
    }
}

} // namespace

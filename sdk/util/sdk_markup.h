// The library's own markup ("<vasdk bold="true" underline="true" color="0xRRGGBB" action="a"
// href="h" href_2="h2">text</vasdk>", not nested) turned into the window kit's rich text or into
// the visible text, and the line breaking of long texts in fixed-width labels by the Chinese rules:
// no line starts with punctuation, numbers stay whole, the last line never holds one character.
//
// Counts are of visible characters (UTF-16 code units of the text without tags). A "<vasdk"
// without a following "</vasdk>" is taken as plain text; a head without ">" has no text.
#pragma once

#include <string>
#include <vector>

// A text label of the window kit with a fixed width, its font and colours. The window kit's
// implementation converts the text with WrapSdkTags and BuildRichText, sets it on the label and
// reads the label's estimated size. UI thread only.
class LabelMeasurer
{
public:
    virtual ~LabelMeasurer() = default;
    // The height in pixels of `text` (library markup) in the label; one line is at most 20.
    virtual int MeasureHeight(const std::u16string &text) = 0;
};

// Rich text: "<a action::href::href_2>", "<c #RRGGBB>", "<b>", "<u>" around each span's text,
// outermost first; href and href_2 without an action give no link.
std::u16string WrapSdkTags(const std::u16string &text);
// The visible text.
std::u16string StripSdkTags(const std::u16string &text);
// Without the last `n` visible characters; a span that is cut keeps its tags.
std::u16string CutSdkTextFromEnd(const std::u16string &text, std::size_t n);
// Inserts `ch` so that `n` visible characters follow it, moved left so that it does not split a
// number or put punctuation first on a line. When the search reaches the text's start (a text of
// punctuation only, say) no break is inserted.
std::u16string InsertLineBreakFromEnd(const std::u16string &text, std::size_t n, char16_t ch);
// The rule step of InsertLineBreakFromEnd at raw index `index`.
std::u16string InsertBreakAt(const std::u16string &text, std::size_t index, char16_t ch,
                             std::size_t n);

// Line feeds inside one paragraph so that no line of the label starts with punctuation.
std::u16string FitLineBreaks(LabelMeasurer &label, const std::u16string &text,
                             std::size_t minimum);
// FitLineBreaks, then a last line of one character (or of two ending in punctuation) takes one
// more character along.
std::u16string BreakParagraphForLabel(LabelMeasurer &label, const std::u16string &paragraph);
// Each paragraph (between line feeds) broken for the label; a trailing line feed is dropped.
std::u16string FormatLabelText(LabelMeasurer &label, const std::u16string &text);

// Appends the pieces between separators; the piece after the last one only when not empty.
void SplitWString(const std::u16string &text, const std::u16string &separator,
                  std::vector<std::u16string> &pieces);
// A link name "action::address::address": the first piece to `first`, the others (the last one
// even when empty) appended to `rest`. An empty name changes nothing.
void SplitByDoubleColon(const std::string &name, std::string &first,
                        std::vector<std::string> &rest);

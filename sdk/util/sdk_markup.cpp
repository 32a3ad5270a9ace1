#include "sdk_markup.h"

namespace {

const std::u16string kOpen = u"<vasdk";
const std::u16string kClose = u"</vasdk>";
const int kLineHeight = 20;
const std::size_t kFirstPrefixLength = 17;

// One span: "<vasdk" at `open`, its text from `textStart` to the "</vasdk>" at `close`.
struct Span
{
    std::size_t open;
    std::size_t textStart;
    std::size_t close;
    std::size_t end() const { return close + kClose.size(); }
    std::size_t textLength() const { return close - textStart; }
};

std::vector<Span> spansOf(const std::u16string &text)
{
    std::vector<Span> spans;
    for (std::size_t open = text.find(kOpen); open != std::u16string::npos;) {
        const std::size_t close = text.find(kClose, open);
        if (close == std::u16string::npos)
            break;
        const std::size_t head = text.find(u'>', open);
        spans.push_back({open, head < close ? head + 1 : close, close});
        open = text.find(kOpen, close + kClose.size());
    }
    return spans;
}

// Puts together the plain pieces and, for each span, what `convert` makes of it.
template<typename Convert>
std::u16string rebuild(const std::u16string &text, Convert convert)
{
    std::u16string result;
    std::size_t plain = 0;
    for (const Span &span : spansOf(text)) {
        result.append(text, plain, span.open - plain);
        result += convert(span);
        plain = span.end();
    }
    result.append(text, plain, std::u16string::npos);
    return result;
}

// The value of `name` in a tag head: between the first double quote after it and the next.
bool attribute(const std::u16string &head, const std::u16string &name, std::u16string &value)
{
    const std::size_t at = head.find(name);
    if (at == std::u16string::npos)
        return false;
    const std::size_t first = head.find(u'"', at + name.size());
    const std::size_t second =
        first == std::u16string::npos ? std::u16string::npos : head.find(u'"', first + 1);
    value = second == std::u16string::npos ? std::u16string()
                                           : head.substr(first + 1, second - first - 1);
    return true;
}

std::u16string convertSpan(const std::u16string &head, std::u16string inner)
{
    if (head.find(u"bold=\"true\"") != std::u16string::npos)
        inner = u"<b>" + inner + u"</b>";
    if (head.find(u"underline=\"true\"") != std::u16string::npos)
        inner = u"<u>" + inner + u"</u>";
    const std::size_t color = head.find(u"color=");
    const std::size_t hex =
        color == std::u16string::npos ? std::u16string::npos : head.find(u"0x", color);
    if (hex != std::u16string::npos)
        inner = u"<c #" + head.substr(hex + 2, 6) + u">" + inner + u"</c>";
    std::u16string action, href, href2;
    if (attribute(head, u"action=", action)) {
        std::u16string name = action;
        if (attribute(head, u"href=", href))
            name += u"::" + href;
        if (attribute(head, u"href_2=", href2))
            name += u"::" + href2;
        inner = u"<a " + name + u">" + inner + u"</a>";
    }
    return inner;
}

bool isDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19);
}

// Punctuation as the system's wide-character classification has it, full-width and CJK marks
// included.
bool isPunctuation(char16_t c)
{
    struct Range
    {
        char16_t first, last;
    };
    static const Range kRanges[] = {
        {0x21, 0x2F},     {0x3A, 0x40},     {0x5B, 0x60},     {0x7B, 0x7E},
        {0xA1, 0xA1},     {0xA7, 0xA7},     {0xAB, 0xAB},     {0xB6, 0xB7},
        {0xBB, 0xBB},     {0xBF, 0xBF},     {0x2010, 0x2027}, {0x2030, 0x205E},
        {0x3001, 0x3003}, {0x3008, 0x3011}, {0x3014, 0x301F}, {0x30FB, 0x30FB},
        {0xFE10, 0xFE19}, {0xFE30, 0xFE6B}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20},
        {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65},
    };
    for (const Range &range : kRanges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

std::size_t visibleLength(const std::u16string &text)
{
    return StripSdkTags(text).size();
}

bool endsWithPunctuation(const std::u16string &text)
{
    const std::u16string visible = StripSdkTags(text);
    return !visible.empty() && isPunctuation(visible.back());
}

} // namespace

std::u16string WrapSdkTags(const std::u16string &text)
{
    return rebuild(text, [&text](const Span &span) {
        return convertSpan(text.substr(span.open, span.textStart - span.open),
                           text.substr(span.textStart, span.textLength()));
    });
}

std::u16string StripSdkTags(const std::u16string &text)
{
    return rebuild(text, [&text](const Span &span) {
        return text.substr(span.textStart, span.textLength());
    });
}

std::u16string CutSdkTextFromEnd(const std::u16string &text, std::size_t n)
{
    const std::vector<Span> spans = spansOf(text);
    const std::size_t tail = spans.empty() ? text.size() : text.size() - spans.back().end();
    if (tail >= n)
        return text.substr(0, text.size() - n);
    if (spans.empty())
        return {};
    const Span &last = spans.back();
    const std::size_t inSpan = n - tail;
    if (inSpan <= last.textLength())
        return text.substr(0, last.close - inSpan) + kClose;
    return CutSdkTextFromEnd(text.substr(0, last.open), inSpan - last.textLength());
}

std::u16string InsertLineBreakFromEnd(const std::u16string &text, std::size_t n, char16_t ch)
{
    if (n >= visibleLength(text))
        return text;
    const std::vector<Span> spans = spansOf(text);
    const std::size_t tail = spans.empty() ? text.size() : text.size() - spans.back().end();
    if (tail >= n)
        return InsertBreakAt(text, text.size() - n, ch, n);
    const Span &last = spans.back();
    const std::size_t inSpan = n - tail;
    if (inSpan <= last.textLength())
        return InsertBreakAt(text, last.close - inSpan, ch, n);
    return InsertLineBreakFromEnd(text.substr(0, last.open), inSpan - last.textLength(), ch)
           + text.substr(last.open);
}

std::u16string InsertBreakAt(const std::u16string &text, std::size_t index, char16_t ch,
                             std::size_t n)
{
    while (index > 0 && index < text.size() && isDigit(text[index]) && isDigit(text[index - 1]))
        --index;
    if (index < text.size() && isPunctuation(text[index]))
        return InsertLineBreakFromEnd(text, n + 1, ch);
    std::u16string broken = text;
    broken.insert(index, 1, ch);
    return broken;
}

std::u16string FitLineBreaks(LabelMeasurer &label, const std::u16string &paragraph,
                             std::size_t minimum)
{
    std::u16string text = paragraph;
    int maxHeight = kLineHeight;
    bool wrapped = false;
    long long step = 0;
    long long cut = static_cast<long long>(visibleLength(text)) - kFirstPrefixLength;
    while (cut >= static_cast<long long>(minimum)) {
        const std::u16string prefix = CutSdkTextFromEnd(text, static_cast<std::size_t>(cut));
        const int height = label.MeasureHeight(prefix);
        if (height > maxHeight) {
            // The prefix's last character is the first one on a new line.
            maxHeight = height;
            const std::size_t prefixLength = visibleLength(prefix);
            if (endsWithPunctuation(prefix))
                text = InsertLineBreakFromEnd(text, visibleLength(text) - prefixLength + 1, u'\n');
            if (!wrapped) {
                wrapped = true;
                step = static_cast<long long>(prefixLength) - 3;
            }
            cut -= step;
        }
        --cut;
    }
    return text;
}

std::u16string BreakParagraphForLabel(LabelMeasurer &label, const std::u16string &paragraph)
{
    std::u16string text = FitLineBreaks(label, paragraph, 2);
    const int height = label.MeasureHeight(text);
    if (height <= kLineHeight || label.MeasureHeight(CutSdkTextFromEnd(text, 2)) == height)
        return text;
    if (endsWithPunctuation(text))
        return InsertLineBreakFromEnd(text, 3, u'\n');
    const std::u16string shorter = CutSdkTextFromEnd(text, 1);
    if (label.MeasureHeight(shorter) != height)
        return InsertLineBreakFromEnd(text, 2, u'\n');
    return endsWithPunctuation(shorter) ? InsertLineBreakFromEnd(text, 3, u'\n') : text;
}

std::u16string FormatLabelText(LabelMeasurer &label, const std::u16string &text)
{
    std::vector<std::u16string> paragraphs;
    SplitWString(text, u"\n", paragraphs);
    std::u16string result;
    for (const std::u16string &paragraph : paragraphs)
        result += BreakParagraphForLabel(label, paragraph) + u'\n';
    if (!result.empty())
        result.pop_back();
    return result;
}

void SplitWString(const std::u16string &text, const std::u16string &separator,
                  std::vector<std::u16string> &pieces)
{
    if (separator.empty()) {
        if (!text.empty())
            pieces.push_back(text);
        return;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::u16string::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
}

void SplitByDoubleColon(const std::string &name, std::string &first, std::vector<std::string> &rest)
{
    if (name.empty())
        return;
    std::size_t start = 0;
    std::size_t at = name.find("::");
    first = name.substr(0, at);
    while (at != std::string::npos) {
        start = at + 2;
        at = name.find("::", start);
        rest.push_back(name.substr(start, at == std::string::npos ? at : at - start));
    }
}

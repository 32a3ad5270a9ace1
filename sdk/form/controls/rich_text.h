// Text helpers of the library's windows: the rich-text wrapping that gives links their own
// colour, tag stripping, and text measuring in a window's fonts. UI thread of the window.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace Tolv_DuiLib {
class CLabelUI;
class CPaintManagerUI;
} // namespace Tolv_DuiLib

// "<f font><c #RRGGBB>text</c></f>", with the text of every <a ...>...</a> on one line wrapped
// in a colour tag of `linkColor`. Only the low 24 bits of the colours count.
QString BuildRichText(const QString &text, int font, std::uint32_t textColor,
                      std::uint32_t linkColor);
// Replaces the control's text by BuildRichText of it in the control's font and colours.
void ApplyRichText(Tolv_DuiLib::CLabelUI *control);
// Shows a text with the library's markup in a rich-text control of fixed width: with
// `fitLines`, line feeds first keep punctuation from starting a wrapped line; then WrapSdkTags
// and BuildRichText in the control's font and colours.
void ShowSdkText(Tolv_DuiLib::CLabelUI *control, const std::u16string &text, bool fitLines);
// Removes every "<" and what follows it up to the next ">".
QString StripMarkupTags(const QString &text);
// The one-line width of `text` in font `font` of the window, in pixels; 0 without a manager.
int MeasureTextWidth(Tolv_DuiLib::CPaintManagerUI *manager, int font, const QString &text,
                     bool stripTags);

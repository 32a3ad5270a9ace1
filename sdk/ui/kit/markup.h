// The kit's text markup, rendered through a QTextDocument: <f n> (font n of the window),
// <c #RRGGBB> or <c n> (colour n of the window's table), <a target>, <u>, <b>, <n> (a line
// break), each closed by </x>; the brace form {f 2}{c 2}{a}{u} ... {/u} works the same way.
// "\n" breaks a line too. Anything that is no known tag stays as text.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

namespace Tolv_DuiLib {

struct MarkupStyle
{
    std::function<QFont(int)> font;   // font n of the window
    std::function<QColor(int)> color; // colour n of the window's table
    QColor linkColor = QColor(0x00, 0x66, 0xCC);
};

struct MarkupResult
{
    QString html;      // for QTextDocument::setHtml; link i has the anchor "i"
    QString plainText; // the text without tags
    QStringList links; // the targets of <a ...>, in order
};

MarkupResult ParseMarkup(const QString &text, const MarkupStyle &style);

} // namespace Tolv_DuiLib

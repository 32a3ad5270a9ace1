#include "markup.h"

#include <QVector>

namespace Tolv_DuiLib {
namespace {

QString ColorCss(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

struct Open
{
    QChar tag;
    QString closeHtml;
};

// Recognises a tag at `i` ('<' or '{'); fills its letter, argument, whether it closes, and its
// end. False for anything that is no tag of the markup.
bool ReadTag(const QString &text, int i, QChar *tag, QString *arg, bool *closing, int *end)
{
    const QChar open = text[i];
    const QChar close = open == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char('}');
    const int stop = text.indexOf(close, i + 1);
    if (stop < 0)
        return false;
    QString body = text.mid(i + 1, stop - i - 1);
    *closing = body.startsWith(QLatin1Char('/'));
    if (*closing)
        body.remove(0, 1);
    if (body.isEmpty())
        return false;
    const QChar letter = body[0].toLower();
    if (!QStringLiteral("fcaubn").contains(letter))
        return false;
    if (body.size() > 1 && !body[1].isSpace())
        return false;
    *tag = letter;
    *arg = body.mid(1).trimmed();
    *end = stop + 1;
    return true;
}

} // namespace

MarkupResult ParseMarkup(const QString &text, const MarkupStyle &style)
{
    MarkupResult result;
    QVector<Open> stack;
    QString html;
    int i = 0;
    while (i < text.size()) {
        const QChar ch = text[i];
        QChar tag;
        QString arg;
        bool closing = false;
        int end = 0;
        if ((ch == QLatin1Char('<') || ch == QLatin1Char('{'))
            && ReadTag(text, i, &tag, &arg, &closing, &end)) {
            i = end;
            if (tag == QLatin1Char('n')) {
                if (!closing) {
                    html += QLatin1String("<br/>");
                    result.plainText += QLatin1Char('\n');
                }
                continue;
            }
            if (closing) {
                // Closes the innermost open tag of that letter and everything opened after it.
                for (int k = stack.size() - 1; k >= 0; --k) {
                    if (stack[k].tag != tag)
                        continue;
                    for (int j = stack.size() - 1; j >= k; --j)
                        html += stack[j].closeHtml;
                    stack.resize(k);
                    break;
                }
                continue;
            }
            Open entry{tag, QLatin1String("</span>")};
            if (tag == QLatin1Char('f')) {
                const QFont font = style.font ? style.font(arg.toInt()) : QFont();
                html
                    += QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px;%3%4%5\">")
                           .arg(font.family().toHtmlEscaped())
                           .arg(font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF()))
                           .arg(font.bold() ? QLatin1String(" font-weight:bold;")
                                            : QLatin1String(""))
                           .arg(font.italic() ? QLatin1String(" font-style:italic;")
                                              : QLatin1String(""))
                           .arg(font.underline() ? QLatin1String(" text-decoration:underline;")
                                                 : QLatin1String(""));
            } else if (tag == QLatin1Char('c')) {
                QColor color;
                if (arg.startsWith(QLatin1Char('#')))
                    color = QColor(arg);
                else if (style.color)
                    color = style.color(arg.toInt());
                html += color.isValid()
                            ? QStringLiteral("<span style=\"color:%1\">").arg(ColorCss(color))
                            : QStringLiteral("<span>");
            } else if (tag == QLatin1Char('a')) {
                const int index = result.links.size();
                result.links.append(arg);
                html += QStringLiteral("<a href=\"%1\" style=\"color:%2\">")
                            .arg(index)
                            .arg(ColorCss(style.linkColor));
                entry.closeHtml = QLatin1String("</a>");
            } else if (tag == QLatin1Char('u')) {
                html += QLatin1String("<u>");
                entry.closeHtml = QLatin1String("</u>");
            } else { // b
                html += QLatin1String("<b>");
                entry.closeHtml = QLatin1String("</b>");
            }
            stack.append(entry);
            continue;
        }
        if (ch == QLatin1Char('\n')) {
            html += QLatin1String("<br/>");
        } else if (ch == QLatin1Char('\r')) {
            // part of a "\r\n" break
        } else {
            html += QString(ch).toHtmlEscaped();
        }
        if (ch != QLatin1Char('\r'))
            result.plainText += ch;
        ++i;
    }
    for (int j = stack.size() - 1; j >= 0; --j)
        html += stack[j].closeHtml;
    result.html = html;
    return result;
}

} // namespace Tolv_DuiLib

#include "rich_text.h"

#include "controls.h"
#include "label_measurer.h"
#include "paint_manager.h"
#include "sdk_markup.h"

#include <QFontMetrics>
#include <QRegularExpression>

using namespace Tolv_DuiLib;

namespace {

QString HexColor(std::uint32_t color)
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// The expressions run on the UTF-16 text itself, so characters of every script survive.
QString BuildRichText(const QString &text, int font, std::uint32_t textColor,
                      std::uint32_t linkColor)
{
    static const QRegularExpression link(QStringLiteral("(<a.*?>)(.*?)(</a>)"));
    QString wrapped = QStringLiteral("<f %1><c %2>%3</c></f>")
                          .arg(QString::number(font), HexColor(textColor), text);
    return wrapped.replace(link, QStringLiteral("\\1<c ") + HexColor(linkColor)
                                     + QStringLiteral(">\\2</c>\\3"));
}

void ApplyRichText(CLabelUI *control)
{
    if (!control)
        return;
    control->SetText(BuildRichText(control->GetText(), control->GetFont(), control->GetTextColor(),
                                   control->GetLinkColor()));
}

void ShowSdkText(CLabelUI *control, const std::u16string &text, bool fitLines)
{
    if (!control)
        return;
    std::u16string lines = text;
    if (fitLines) {
        KitLabelMeasurer measurer(control);
        lines = FormatLabelText(measurer, text);
    }
    control->SetText(BuildRichText(QString::fromStdU16String(WrapSdkTags(lines)), control->GetFont(),
                                   control->GetTextColor(), control->GetLinkColor()));
}

QString StripMarkupTags(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return QString(text).remove(tag);
}

int MeasureTextWidth(CPaintManagerUI *manager, int font, const QString &text, bool stripTags)
{
    if (!manager)
        return 0;
    const QFontMetrics metrics(manager->GetFont(font));
    return metrics.horizontalAdvance(stripTags ? StripMarkupTags(text) : text);
}

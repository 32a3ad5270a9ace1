/*
 * Builds one row of the news list and formats its date. The constructor does the layout: it
 * measures the title in its styled font, shortens it where needed and adds a tool tip only then.
 * The date comes from dateText() with the repository's language. A click on the title is passed on
 * as clicked(), which carries no data, so a receiver reads the entry through item().
 */
#include "KivNewsItemWidget.h"

#include "KivSvgWidget.h"
#include "KivTextEdit.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "svgbutton/KivBasePushButton.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimeZone>

namespace {

// The codes are compared whole and with case: "pt_BR" matches, "pt" does not and gets the month
// first.
const QStringList kDayFirst{"de", "es", "fr", "it", "pt_BR", "ru", "th"};

} // namespace

KivNewsItemWidget::KivNewsItemWidget(NewsTop item, QWidget *parent, ViewParams params)
    : KivBaseWidget(parent, params)
    , m_item(std::move(item))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("KivNewsItemWidget"));
    setFixedHeight(26);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *dot = new KivSvgWidget(this, {});
    dot->setFixedSize(4, 4);
    dot->setStyleSheet(QStringLiteral("image: url(:/svg/svg/notification/mygame_news_circle.svg);"));
    layout->addWidget(dot, 0, Qt::AlignCenter);

    m_title = new KivBasePushButton(this, {});
    m_title->setCursor(Qt::PointingHandCursor);
    connect(m_title, &KivBasePushButton::clicked, this, &KivNewsItemWidget::clicked);
    m_title->setObjectName(QStringLiteral("newsItemTitleButton"));
    m_title->setStyleSheet(QStringLiteral(
        "#newsItemTitleButton{text-align: left; background: transparent; border: none;"
        " font-size: 13px; color: rgba(255, 255, 255, 90%);}"
        "#newsItemTitleButton:hover, #newsItemTitleButton:pressed{text-decoration: underline;"
        " color: rgba(255, 255, 255, 100%);}"));
    // Applies the style sheet now, so that font() returns the 13 px font. Otherwise the title
    // could be measured with a different font from the one it is drawn in.
    m_title->ensurePolished();
    const QFontMetrics metrics(m_title->font());
    const QString title = QString::fromStdString(m_item.title);
    // Three dots are taken off the 281 px: with a dot 4 px wide, the title may take 269 px, its
    // ellipsis included. The button's fixed width of 305 px leaves room beyond that.
    const QString elided = metrics.elidedText(
        title, Qt::ElideRight, 281 - 3 * metrics.horizontalAdvance(QLatin1Char('.')));
    m_title->setText(elided);
    m_title->setFixedWidth(305);
    layout->addWidget(m_title, 0, Qt::AlignLeft);
    // A changed text means that the title was cut; otherwise m_toolTip stays null.
    if (elided != title) {
        m_toolTip = new KivToolTip(m_title, title, true);
        m_toolTip->setFollowCursor(false);
        m_toolTip->setStyleSheet(QStringLiteral(
            "#tooltip{padding-left: 4px; padding-right: 2px; padding-bottom: 4px;"
            " border: 1px solid #111111; border-radius: 5px; background: #3F414B;"
            " color: #F5F5F5;}"));
    }

    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("newsItemDateLabel"));
    m_date->setStyleSheet(QStringLiteral(
        "#newsItemDateLabel{background: transparent; font-size: 12px;"
        " color: rgba(255, 255, 255, 50%);}"));
    m_date->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_date->setText(
        dateText(m_item.release_time, ModelProvider::getModel<RepositoryModel>()->language()));
    layout->addWidget(m_date, 0, Qt::AlignRight);
}

QString KivNewsItemWidget::dateText(int releaseTime, const QString &language)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Adding the zone's offset and then reading the sum as UTC gives the local calendar day. For
    // example, 23:00 UTC on the 14th at two hours ahead becomes 01:00 on the 15th.
    const qint32 shifted = qint32(releaseTime + now.offsetFromUtc());
    const QDate date = QDateTime::fromSecsSinceEpoch(shifted, Qt::UTC).date();
    const QString pattern = kDayFirst.contains(language) ? QStringLiteral("%1/%2")
                                                         : QStringLiteral("%2/%1");
    // The day fills %1 and the month %2 in both patterns; only their places differ. The fifth of
    // March gives "05/03" with the day first and "03/05" otherwise.
    return pattern.arg(date.day(), 2, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}

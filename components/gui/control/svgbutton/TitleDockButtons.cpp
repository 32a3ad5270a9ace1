#include "TitleDockButtons.h"

#include "ControlStyle.h"
#include "GuiUtil.h"
#include "KivLabels.h"
#include "LayoutUtil.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kDropIconStyle = QStringLiteral("#leftBindIcon{background: transparent}");

// The button's own zero-margin layout holding one content widget with the given margins.
QWidget *newContent(QWidget *button, const QMargins &margins, QHBoxLayout **contentLayout)
{
    auto *outer = new QHBoxLayout(button);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    outer->addWidget(content);
    *contentLayout = new QHBoxLayout(content);
    (*contentLayout)->setContentsMargins(margins);
    (*contentLayout)->setSpacing(0);
    return content;
}

// A label of `size` with a vector image rendered at twice its size.
QLabel *newIconLabel(const QString &path, QSize size)
{
    auto *label = new QLabel;
    label->setFixedSize(size);
    label->setScaledContents(true);
    label->setPixmap(Util::svgPixmap(path, size * 2, 1.0));
    return label;
}

// The pills' text label "midBindText", styled by `rules` for its object name.
QLabel *newBindText(const char *key, const QString &rules)
{
    auto *label = new QLabel(kivTr(key));
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setObjectName(QStringLiteral("midBindText"));
    label->setStyleSheet(QStringLiteral("#midBindText{%1}").arg(rules));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Fixes the button's and the content's width to the label's text width plus `extra`.
void fitToText(QWidget *button, QWidget *content, const QLabel *label, int extra)
{
    const int width = QFontMetrics(label->font()).boundingRect(label->text()).width() + extra;
    button->setFixedWidth(width);
    content->setFixedWidth(width);
}

} // namespace

KivPillButton::KivPillButton(QLabel *textLabel, int extraWidth, const QMargins &margins,
                             QWidget *parent)
    : KivBasePushButton(parent)
    , m_textLabel(textLabel)
    , m_content(newContent(this, margins, &m_row))
    , m_extraWidth(extraWidth)
{}

KivPillButton::~KivPillButton() = default;

void KivPillButton::resizeEvent(QResizeEvent *event)
{
    fitToText(this, m_content, m_textLabel, m_extraWidth);
    KivBasePushButton::resizeEvent(event);
}

void KivHoverPillButton::enterEvent(QEvent *event)
{
    KivPillButton::enterEvent(event);
    emit sigEnter();
}

void KivHoverPillButton::leaveEvent(QEvent *event)
{
    KivPillButton::leaveEvent(event);
    emit sigLeave();
}

MoreGameButton::MoreGameButton(QWidget *parent)
    : KivHoverPillButton(
        newBindText("more-games",
                    QStringLiteral("background: transparent;border: none;color: #F5F5F5;"
                                   "padding: 0px;margin: 0px;font-family: \"%1\";")
                        .arg(fontFamilies().join(QStringLiteral("\", \"")))),
        42, QMargins(14, 0, 8, 0), parent)
{
    setObjectName(QStringLiteral("moreGameButton"));
    row()->addWidget(textLabel(), 0, Qt::AlignVCenter);
    row()->addItem(Util::createFixedHSpacer(4, 0));
    QLabel *icon
        = newIconLabel(QStringLiteral(":/svg/svg/ic/ri-arrow-drop-down-line.svg"), QSize(16, 16));
    icon->setObjectName(QStringLiteral("leftBindIcon"));
    icon->setStyleSheet(kDropIconStyle);
    row()->addWidget(icon, 0, Qt::AlignLeft);
}

MoreGameEntryButton::MoreGameEntryButton(QWidget *parent)
    : KivPillButton(new QLabel(kivTr("more-games")), 56, QMargins(10, 0, 8, 0), parent)
{
    setObjectName(QStringLiteral("moreGameEntryButton"));
    row()->addWidget(
        newIconLabel(QStringLiteral(":/svg/svg/ic/ic_logomark_light.svg"), QSize(16, 18)), 0,
        Qt::AlignLeft);
    row()->addSpacing(2);
    QLabel *text = textLabel();
    text->setStyleSheet(QStringLiteral("color:#f5f5f5"));
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);
    text->setAlignment(Qt::AlignCenter);
    row()->addWidget(text, 0, Qt::AlignVCenter);
    row()->addSpacing(4);
    row()->addWidget(
        newIconLabel(QStringLiteral(":/svg/svg/ic/ic_arrow_down_light.svg"), QSize(16, 16)), 0,
        Qt::AlignLeft);
}

UpgradeButton::UpgradeButton(QWidget *parent)
    : KivHoverPillButton(
        newBindText("update", QStringLiteral("background: transparent;border: none;color: #1B91FF;"
                                             "selection-color: #1B91FF;padding: 0px;margin: 0px;"
                                             "selection-background-color: transparent;")),
        37, QMargins(3, 0, 10, 0), parent)
{
    setObjectName(QStringLiteral("upgradeButton"));
    setToolTip(kivTr("upgrade_button_tip"));
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("leftBindIcon"));
    icon->setStyleSheet(kDropIconStyle);
    icon->setFixedSize(20, 20);
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap(QStringLiteral(":/png/icon/upgrade/ic_update.png"))
                        .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row()->addWidget(icon, 0, Qt::AlignLeft);
    row()->addWidget(textLabel(), 0, Qt::AlignVCenter);
}

KivAccountButton::KivAccountButton(QWidget *parent)
    : KivBasePushButton(parent)
    , m_nameLabel(new QLabel(kivTr("login")))
    , m_avatar(new QLabel)
{
    setObjectName(QStringLiteral("accoutButton"));
    setFixedHeight(32);
    setStyleSheet(QStringLiteral("#accoutButton{background: transparent; border: none}"));
    setToolTip(kivTr("account_button_tip"));
    QHBoxLayout *layout = nullptr;
    m_content = newContent(this, QMargins(0, 0, 0, 0), &layout);
    m_avatar->setFixedSize(32, 32);
    m_avatar->setScaledContents(true);
    m_avatar->setPixmap(QPixmap(QStringLiteral(":/svg/svg/account/avatar.png")));
    layout->addWidget(m_avatar, 0, Qt::AlignLeft);
    layout->addItem(Util::createFixedHSpacer(8, 0));
    QFont font = m_nameLabel->font();
    font.setPixelSize(13);
    m_nameLabel->setFont(font);
    m_nameLabel->setStyleSheet(QStringLiteral("color: #f5f5f5"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_nameLabel, 0, Qt::AlignVCenter);
}

KivAccountButton::~KivAccountButton() = default;

void KivAccountButton::enterEvent(QEvent *event)
{
    KivBasePushButton::enterEvent(event);
    m_avatar->setPixmap(QPixmap(QStringLiteral(":/svg/svg/account/avatar_hover.png")));
    m_nameLabel->setStyleSheet(QStringLiteral("color: #f5f5f5"));
}

void KivAccountButton::leaveEvent(QEvent *event)
{
    KivBasePushButton::leaveEvent(event);
    m_avatar->setPixmap(QPixmap(QStringLiteral(":/svg/svg/account/avatar.png")));
    m_nameLabel->setStyleSheet(QStringLiteral("color: #b3ffffff"));
}

void KivAccountButton::resizeEvent(QResizeEvent *event)
{
    fitToText(this, m_content, m_nameLabel, 40);
    KivBasePushButton::resizeEvent(event);
}

KivNotificationBarButton::KivNotificationBarButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_layout(new QVBoxLayout(this))
    , m_topLayout(new QHBoxLayout)
    , m_topWidget(new QWidget)
    , m_bottomLayout(new QHBoxLayout)
    , m_bottomWidget(new QWidget)
    , m_bottomLine(new QWidget)
    , m_unreadCount(new QLabel(this))
{
    setObjectName(QStringLiteral("notificationBarButtonStyle"));
    setStyleSheet(QStringLiteral("#notificationBarButtonStyle{background-color: transparent;}"));
    setFixedSize(80, 48);
    setCheckable(true);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    const QString rowStyle = QStringLiteral("#m_topWidget{background-color: transparent;}");
    m_topWidget->setFixedSize(64, 48);
    m_bottomWidget->setFixedSize(64, 2);
    for (QWidget *row : {m_topWidget, m_bottomWidget}) {
        row->setObjectName(QStringLiteral("m_topWidget"));
        row->setStyleSheet(rowStyle);
        m_layout->addWidget(row);
    }
    m_topWidget->setLayout(m_topLayout);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    m_topLayout->setSpacing(6);
    m_topLayout->setAlignment(Qt::AlignHCenter);
    m_bottomWidget->setLayout(m_bottomLayout);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomLayout->setSpacing(0);
    m_bottomLayout->setAlignment(Qt::AlignHCenter);

    m_bottomLine->setFixedSize(28, 2);
    m_bottomLine->setObjectName(QStringLiteral("m_bottomLine"));
    m_bottomLine->setStyleSheet(QStringLiteral("#m_bottomLine{background: #DC1833;height:2px;}"));
    m_bottomLayout->addWidget(m_bottomLine);
    m_bottomLine->hide();

    const QString lineEnd = QStringLiteral("\n\t");
    const QString hover = QStringLiteral("color: rgba(245, 245, 245, 100%);text-align:center;"
                                         "font-size: 16px; background-color: transparent;")
                          + lineEnd;
    m_unselectedStyles.insert(QStringLiteral("normalstyle"),
                              QStringLiteral("color: rgba(255, 255, 255, 70%);text-align:center;"
                                             "font-size: 16px; background-color: transparent;")
                                  + lineEnd);
    m_unselectedStyles.insert(QStringLiteral("hoverstyle"), hover);
    m_unselectedStyles.insert(QStringLiteral("pressedstyle"), hover);

    m_textLabel = new KivHoverLabel(m_unselectedStyles);
    m_textLabel->setObjectName(QStringLiteral("m_textLabel"));
    m_topLayout->addWidget(m_textLabel);

    m_unreadCount->setFixedSize(16, 16);
    m_unreadCount->setObjectName(QStringLiteral("m_unreadCount"));
    m_unreadCount->setStyleSheet(QStringLiteral(
        "#m_unreadCount{font-size: 12px; background: red; padding-left: 1px; padding-top: 1px; "
        "padding-right: 1px;padding-bottom: 0px; color:#FFFFFF; border-style: none; "
        "border-radius: 6px;}"));
    m_unreadCount->hide();
    m_topLayout->addWidget(m_unreadCount);
    setSelected(false);
}

KivNotificationBarButton::~KivNotificationBarButton() = default;

void KivNotificationBarButton::setSelected(bool selected)
{
    m_bottomLine->setVisible(selected);
    setChecked(selected);
    setEnabled(!selected);
    m_textLabel->setStyleSheet(
        QStringLiteral("#m_textLabel{text-align:center;font-size: 16px; color: %1;"
                       "background-color: transparent;}")
            .arg(selected ? QStringLiteral("#DC1833")
                          : QStringLiteral("rgba(255, 255, 255, 70%)")));
    m_textLabel->setStyles(selected ? m_selectedStyles : m_unselectedStyles);
}

void KivNotificationBarButton::setText(const QString &text)
{
    m_textLabel->setText(text);
}

void KivNotificationBarButton::setUnreadCount(int count)
{
    if (count < 1) {
        m_unreadCount->hide();
        return;
    }
    if (count > 99) {
        m_unreadCount->setText(QStringLiteral("99+"));
        m_unreadCount->setFixedWidth(26);
    } else {
        m_unreadCount->setText(QString::number(count));
        if (count > 9)
            m_unreadCount->setFixedWidth(22);
    }
    m_unreadCount->show();
}

#include "KivSvgWidget.h"

#include "LayoutUtil.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

KivSvgWidget::KivSvgWidget(QWidget *parent, const ViewParams &params)
    : QSvgWidget(parent)
    , m_params(params)
{
}

KivSvgWidget::~KivSvgWidget() = default;

void KivSvgWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QSvgWidget::mouseReleaseEvent(event);
    emit hoverOut();
}

void KivSvgWidget::enterEvent(QEvent *event)
{
    QSvgWidget::enterEvent(event);
    emit hoverIn();
}

void KivSvgWidget::leaveEvent(QEvent *event)
{
    QSvgWidget::leaveEvent(event);
    emit hoverOut();
}

KivSvgWidget *newSvgWidget(const QString &path)
{
    auto *widget = new KivSvgWidget(nullptr, ViewParams());
    widget->load(path);
    return widget;
}

QByteArray captionArt(const QString &text, const QColor &colour)
{
    QFont font;
    font.setPixelSize(18);
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(text) + 16;
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"24\" "
               "viewBox=\"0 0 %1 24\"><text x=\"%2\" y=\"18\" text-anchor=\"middle\" "
               "font-size=\"18\" font-weight=\"bold\" fill=\"%3\">%4</text></svg>")
        .arg(width)
        .arg(width / 2.0)
        .arg(colour.name(), text.toHtmlEscaped())
        .toUtf8();
}

namespace {

void initRow(QWidget *item, int itemHeight)
{
    item->setObjectName(QStringLiteral("menuItem"));
    item->setMouseTracking(true);
    item->setMinimumWidth(200);
    item->setFixedHeight(itemHeight);
}

QVBoxLayout *newOuterLayout(QWidget *item)
{
    auto *layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QLabel *newLabel(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    return label;
}

} // namespace

KivMenuItem::KivMenuItem(const QString &text, int spacingFlag, int itemHeight)
    : KivMenuItem(text, QString(), spacingFlag, itemHeight, 36)
{
}

KivMenuItem::KivMenuItem(const QString &text, const QString &subtitle, int spacingFlag,
                         int itemHeight, int rowHeight)
    : m_textLabel(newLabel(text, QStringLiteral("menuItemTextLabel")))
    , m_notifyDot(new QLabel(this))
    , m_leftIcon(new KivSvgWidget)
    , m_rightIcon(new KivSvgWidget)
    , m_rowLayout(new QHBoxLayout)
    , m_outerLayout(newOuterLayout(this))
    , m_itemHeight(itemHeight)
    , m_rowHeight(rowHeight)
    , m_spacingFlag(spacingFlag)
    , m_subtitle(subtitle)
{
    initRow(this, itemHeight);

    auto *row = new QWidget;
    row->setFixedHeight(rowHeight);
    row->setLayout(m_rowLayout);
    m_outerLayout->addWidget(row);
    m_rowLayout->setContentsMargins(12, subtitle.isEmpty() ? 0 : 4, 12, 0);
    m_rowLayout->setSpacing(spacingFlag != 0 ? 12 : 0);

    m_leftIcon->setFixedSize(18, 18);
    m_leftIcon->hide();
    m_rowLayout->addWidget(m_leftIcon, 0, Qt::AlignVCenter);
    m_rowLayout->addWidget(m_textLabel, spacingFlag, Qt::AlignVCenter);
    m_rightIcon->hide();
    m_rowLayout->addWidget(m_rightIcon, 0, Qt::AlignTop);

    m_notifyDot->setFixedSize(8, 8);
    m_notifyDot->setScaledContents(true);
    m_notifyDot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notifyDot->setObjectName(QStringLiteral("notifyDotImg"));
    m_notifyDot->setStyleSheet(QStringLiteral("#notifyDotImg{background:transparent}"));
    m_notifyDot->setPixmap(QPixmap(QStringLiteral(":/svg/svg/notification/dot.svg")));
    m_notifyDot->hide();

    if (!subtitle.isEmpty()) {
        auto *subtitleRow = new QWidget;
        m_subtitleLayout = new QHBoxLayout(subtitleRow);
        m_subtitleLayout->setContentsMargins(12, 0, 12, 4);
        m_subtitleLayout->setSpacing(0);
        m_subtitleLabel = newLabel(subtitle, QStringLiteral("menuItemSubtitleTextLabel"));
        m_subtitleLayout->addWidget(m_subtitleLabel);
        m_outerLayout->addWidget(subtitleRow);
    }
}

void KivMenuItem::setLeftIcon(const QString &path, int spacing)
{
    if (spacing != 0)
        m_rowLayout->insertSpacing(1, spacing);
    m_leftIcon->load(path);
    m_leftIcon->show();
}

void KivMenuItem::setRightIcon(const QString &path, const QSize &size, int spacing)
{
    if (spacing != 0) {
        m_rowLayout->addItem(Util::createHSpacer(QSizePolicy::MinimumExpanding, 25));
        m_rowLayout->insertSpacing(3, spacing);
    }
    m_rightIcon->load(path);
    m_rightIcon->setFixedSize(size);
    m_rightIcon->show();
}

void KivMenuItem::setTextAndRightIconVisible(const QString &text, bool visible)
{
    m_textLabel->setText(text);
    m_rightIcon->setVisible(visible);
}

void KivMenuItem::setDanger()
{
    m_textLabel->setObjectName(QStringLiteral("dangerMenuItemTextLabel"));
}

void KivMenuItem::setNotifyDotVisible(bool visible)
{
    const int offset = m_spacingFlag == 0 ? 30 : 42;
    m_notifyDot->move(m_textLabel->sizeHint().width() + offset, 6);
    m_notifyDot->setVisible(visible);
}

void KivMenuItem::setTextColor(const QString &color)
{
    if (color.isEmpty())
        return;
    m_textLabel->setStyleSheet(QStringLiteral("font-size: 13px;font-weight: 400;line-height: 22px;"
                                              "color: %1;border: none;"
                                              "background-color: transparent;")
                                   .arg(color));
}

void KivMenuItem::setTextStyle(const QString &sheet)
{
    if (!sheet.isEmpty())
        m_textLabel->setStyleSheet(sheet);
}

void KivMenuItem::setSubtitleStyle(const QString &sheet)
{
    if (!sheet.isEmpty() && m_subtitleLabel)
        m_subtitleLabel->setStyleSheet(sheet);
}

void KivMenuItem::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    if (m_subtitleLabel)
        m_subtitleLabel->setText(subtitle);
}

KivPureTextMenuItem::KivPureTextMenuItem(const QString &text, int itemHeight)
    : KivPureTextMenuItem(text, QString(), itemHeight)
{
}

KivPureTextMenuItem::KivPureTextMenuItem(const QString &text, const QString &subtitle,
                                         int itemHeight)
    : m_textLabel(newLabel(text, QStringLiteral("menuItemTextLabel")))
    , m_rowLayout(new QHBoxLayout)
    , m_outerLayout(newOuterLayout(this))
    , m_itemHeight(itemHeight)
    , m_subtitle(subtitle)
{
    initRow(this, itemHeight);
    auto *row = new QWidget;
    row->setLayout(m_rowLayout);
    m_outerLayout->addWidget(row);
    m_rowLayout->setContentsMargins(12, 0, 12, 0);
    m_rowLayout->setSpacing(0);
    m_rowLayout->addWidget(m_textLabel, 0, Qt::AlignVCenter);
    if (!subtitle.isEmpty()) {
        m_rowLayout->addItem(Util::createFixedHSpacer(4, 0));
        m_subtitleLabel = newLabel(subtitle, QStringLiteral("menuItemSubtitleTextLabel"));
        m_rowLayout->addWidget(m_subtitleLabel, 0, Qt::AlignVCenter);
        m_rowLayout->addItem(Util::createHSpacer(QSizePolicy::MinimumExpanding, 25));
    }
}

VertMenuItem::VertMenuItem(const QString &text, int width)
    : m_textLabel(newLabel(text, QStringLiteral("vertMenuItemText")))
    , m_arrow(new KivSvgWidget)
    , m_layout(new QHBoxLayout(this))
    , m_width(width)
{
    setObjectName(QStringLiteral("menuItem"));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_layout->setContentsMargins(12, 8, 8, 8);
    m_layout->setSpacing(12);
    m_textLabel->setFixedWidth(124);
    m_textLabel->setWordWrap(true);
    m_textLabel->adjustSize();
    const bool twoLines
        = QFontMetrics(m_textLabel->font()).horizontalAdvance(text) > m_textLabel->width();
    setFixedSize(172, twoLines ? 56 : 36);
    m_layout->addWidget(m_textLabel);
    m_arrow->load(QStringLiteral(":/svg/svg/ic/ic_arrow_right_16.svg"));
    m_arrow->setFixedSize(16, 16);
    m_layout->addWidget(m_arrow);
    m_arrow->show();
}

VertMenuItem::~VertMenuItem() = default;

void VertMenuItem::mouseReleaseEvent(QMouseEvent *event)
{
    KivSvgWidget::mouseReleaseEvent(event);
    emit clicked();
}

KivVSeperatorWidget::KivVSeperatorWidget(QWidget *parent, const ViewParams &params)
    : KivSvgWidget(parent, params)
{
    setObjectName(QStringLiteral("vSeperatorWidget"));
    setFixedSize(1, 16);
}

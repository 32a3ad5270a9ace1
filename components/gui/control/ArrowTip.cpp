#include "ArrowTip.h"

#include "LayoutUtil.h"
#include "svgbutton/KivButtons.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace {

const QString kRightAngle = QStringLiteral(":/svg/common/svg/common/tooltip_angle_right.svg");
const QString kDownAngle = QStringLiteral(":/svg/common/svg/common/tooltip_angle_down.svg");
const QString kTopAngle = QStringLiteral(":/svg/common/svg/common/tooltip_angle_top.svg");
const QString kTextStyle = QStringLiteral("background: transparent;border: none;color: #02050a");
const QString kLinkStyle
    = QStringLiteral("<style>a{text-decoration: #1B91FF underline; color: #1B91FF}</style>");

QLabel *newArrow(const QString &path, QSize size)
{
    auto *arrow = new QLabel;
    arrow->setScaledContents(true);
    arrow->setFixedSize(size);
    arrow->setPixmap(QPixmap(path));
    return arrow;
}

template<class Layout>
Layout *zeroLayout(QWidget *owner)
{
    auto *layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout *zeroRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

// The light body of the tips, with its text layout.
QWidget *newTipBody(QHBoxLayout **bodyLayout)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("panelTipContainer"));
    body->setStyleSheet(QStringLiteral(
        "#panelTipContainer{background: #d9ffffff; border: none; border-radius: 4px;}"));
    *bodyLayout = new QHBoxLayout(body);
    (*bodyLayout)->setSpacing(4);
    (*bodyLayout)->setContentsMargins(10, 8, 10, 8);
    return body;
}

QLabel *newTipLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font;
    font.setPixelSize(13);
    label->setFont(font);
    label->setStyleSheet(kTextStyle);
    label->setMargin(0);
    return label;
}

QBoxLayout *tipLayout(QWidget *tip, int placement)
{
    if (placement == 0)
        return zeroLayout<QHBoxLayout>(tip);
    return zeroLayout<QVBoxLayout>(tip);
}

} // namespace

ArrowTip::ArrowTip(const QString &text, int placement, int closeFlag, QWidget *parent)
    : QWidget(parent)
    , m_placement(placement)
    , m_layout(tipLayout(this, placement))
    , m_text(text)
    , m_label(newTipLabel(text))
    , m_closeFlag(closeFlag)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    switch (placement) {
    case 0:
        m_layout->addWidget(newArrow(kRightAngle, QSize(4, 10)), 0, Qt::AlignVCenter);
        break;
    case 1: {
        QHBoxLayout *row = zeroRow();
        row->addItem(Util::createFixedHSpacer(12, 4));
        row->addWidget(newArrow(kDownAngle, QSize(10, 4)));
        row->addItem(Util::createHSpacer(QSizePolicy::Expanding, 0));
        m_layout->addLayout(row);
        m_layout->addItem(Util::createFixedVSpacer(4, 0));
        break;
    }
    case 2: {
        QHBoxLayout *row = zeroRow();
        row->addItem(Util::createFixedHSpacer(12, 4));
        row->addWidget(newArrow(kTopAngle, QSize(10, 4)), 0, Qt::AlignLeft);
        m_layout->addLayout(row);
        break;
    }
    default: {
        QHBoxLayout *row = zeroRow();
        row->setAlignment(Qt::AlignRight);
        row->addWidget(newArrow(kTopAngle, QSize(10, 4)), 0, Qt::AlignRight);
        row->addSpacing(12);
        m_layout->addLayout(row);
        break;
    }
    }

    QHBoxLayout *bodyLayout = nullptr;
    QWidget *body = newTipBody(&bodyLayout);
    m_layout->insertWidget(placement == 2 || placement == 3 ? 1 : 0, body);
    // Fractional glyph advances: the rounded-up width keeps the text on one line.
    m_label->setFixedWidth(int(std::ceil(QFontMetricsF(m_label->font()).horizontalAdvance(text))));
    bodyLayout->addWidget(m_label);

    if ((placement == 0 || placement == 1) && closeFlag) {
        m_closeButton = new KivTipCloseButton(nullptr, ViewParams());
        bodyLayout->addWidget(m_closeButton);
        connect(m_closeButton, &QPushButton::clicked, this, &ArrowTip::sigClose);
    }
}

ArrowTip *newArrowTipKind0(const QString &text, QWidget *parent)
{
    return new ArrowTip(text, 0, 1, parent);
}

ArrowTip *newArrowTipKind0Flat(const QString &text, QWidget *parent)
{
    return new ArrowTip(text, 0, 0, parent);
}

ArrowTip *newArrowTipKind1(const QString &text, QWidget *parent)
{
    return new ArrowTip(text, 1, 1, parent);
}

ArrowTip *newArrowTipKind2(const QString &text, QWidget *parent)
{
    return new ArrowTip(text, 2, 1, parent);
}

ArrowTip *newArrowTipKind3(const QString &text, QWidget *parent)
{
    return new ArrowTip(text, 3, 1, parent);
}

RightArrowTip::RightArrowTip(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_layout(zeroLayout<QHBoxLayout>(this))
    , m_text(text)
    , m_label(newTipLabel(QString()))
    , m_closeButton(new KivTipCloseButton(nullptr, ViewParams()))
{
    setWindowFlags(windowFlags() | Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *arrow = new QLabel;
    arrow->setFixedSize(4, 10);
    arrow->setScaledContents(true);
    arrow->setPixmap(QPixmap::fromImage(
        QImage(kRightAngle).scaled(8, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation)));

    QHBoxLayout *bodyLayout = nullptr;
    m_layout->insertWidget(0, newTipBody(&bodyLayout));
    m_layout->insertWidget(1, arrow, 0, Qt::AlignRight | Qt::AlignVCenter);

    m_label->setFixedWidth(166);
    setText(text);
    connect(m_label, &QLabel::linkActivated, this, &RightArrowTip::sigLogin);
    bodyLayout->addWidget(m_label);
    bodyLayout->addWidget(m_closeButton);
    connect(m_closeButton, &QPushButton::clicked, this, &RightArrowTip::sigClose);
}

void RightArrowTip::setText(const QString &text)
{
    m_text = text;
    m_label->setText(kLinkStyle + text);
}

void setLinkText(RightArrowTip *tip, const QString &text)
{
    tip->setText(text);
}

/*
 * Builds a text button with an arrow whose parts light up together, and a check box drawn with its
 * own icons. The button joins its label and arrow through made-up enter and leave events: hovering
 * one part sends the event to the other, and hovering the button sends it to both. Its size is
 * fixed from the label's text, so fit() has to run after each change of text.
 */
#include "GamePageButtons.h"

#include "KivLabels.h"
#include "KivSvgWidget.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>

namespace {

void sendEnter(QWidget *widget)
{
    const QPointF inside(1, 1);
    // The event claims a pointer just inside the top left corner, wherever the mouse really is.
    // sendEvent() delivers it before returning and does not take ownership, so it can live on the
    // stack.
    QEnterEvent event(inside, inside, widget->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(widget, &event);
}

void sendLeave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// When `source` signals a hover change, `target` gets the same event; `source`'s signals are
// blocked meanwhile, so the two do not echo each other.
template<typename Source>
void coupleHover(QObject *context, Source *source, QWidget *target)
{
    QObject::connect(source, &Source::hoverIn, context, [source, target] {
        const QSignalBlocker blocker(source);
        sendEnter(target);
    });
    QObject::connect(source, &Source::hoverOut, context, [source, target] {
        const QSignalBlocker blocker(source);
        sendLeave(target);
    });
}

} // namespace

KivGameItemButton::KivGameItemButton(const QString &text, int fontSize, int iconSize,
                                     QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("gameItemButton"));
    setStyleSheet(QStringLiteral("#gameItemButton{background: transparent; border: none;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Both states use the same font size, so the width that fit() measures does not depend on a
    // size change while hovering.
    const ViewParams styles{
        {QStringLiteral("normalstyle"),
         QStringLiteral("font-size: %1px; color: rgba(255, 255, 255, 90%); "
                        "background: transparent;")
             .arg(fontSize)},
        {QStringLiteral("hoverstyle"),
         QStringLiteral("font-size: %1px; color: rgba(255, 255, 255, 100%); "
                        "text-decoration: underline;")
             .arg(fontSize)},
    };
    m_textLabel = new KivHoverLabel(styles);
    m_textLabel->setText(text);
    m_textLabel->setAlignment(Qt::AlignCenter);
    // The label was created without a parent; adding it to the button's installed layout makes the
    // button its owner. The same holds for the arrow below.
    layout->addWidget(m_textLabel, 0, Qt::AlignVCenter);

    m_arrow = new KivSvgWidget(nullptr, ViewParams());
    m_arrow->setMouseTracking(true);
    m_arrow->setObjectName(QStringLiteral("rightArrawWidget"));
    layout->addWidget(m_arrow, 0, Qt::AlignBottom);

    // With both directions coupled, entering the label sends an enter to the arrow; if the arrow
    // then signals hoverIn, the label gets an enter back, but its signals are blocked and the
    // round ends there.
    coupleHover(this, m_textLabel, m_arrow);
    coupleHover(this, m_arrow, m_textLabel);
    // Last, because it needs the label's text and style for the size hint.
    fit(iconSize);
}

KivGameItemButton::~KivGameItemButton() = default;

void KivGameItemButton::setTextAndFit(const QString &text, int fontSize, int iconSize)
{
    Q_UNUSED(fontSize)
    m_textLabel->setText(text);
    fit(iconSize);
}

void KivGameItemButton::fit(int iconSize)
{
    // With an icon size of 20 and a text 60 wide the button becomes 84 x 20, the 4 being spare
    // room. The height follows the icon size alone.
    setFixedSize(iconSize + m_textLabel->sizeHint().width() + 4, iconSize);
}

void KivGameItemButton::enterEvent(QEvent *event)
{
    // Entering the button anywhere highlights both parts, even where the pointer is over neither
    // of them. The base class still handles the event afterwards.
    sendEnter(m_textLabel);
    sendEnter(m_arrow);
    KivBasePushButton::enterEvent(event);
}

void KivGameItemButton::leaveEvent(QEvent *event)
{
    sendLeave(m_textLabel);
    sendLeave(m_arrow);
    KivBasePushButton::leaveEvent(event);
}

TitleCheckBox::TitleCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(parent)
{
    const QString normal = QStringLiteral(":/svg/svg/checkbox/ic_check2_normal.svg");
    const QString selected = QStringLiteral(":/svg/svg/checkbox/ic_check2_selected.svg");
    // The order of the rules matters, since the later of two equally specific ones wins. A checked
    // box keeps its selected icon under the mouse, and a disabled box shows the normal icon even
    // when checked, which is why %2 appears twice.
    setStyleSheet(
        QStringLiteral(
            "QCheckBox{color: white; spacing: %1px;}"
            "QCheckBox::indicator{width: 20px; height: 20px; image: url(%2);}"
            "QCheckBox::indicator:hover{image: url(:/svg/svg/checkbox/ic_check2_hover.svg);}"
            "QCheckBox::indicator:checked, QCheckBox::indicator:checked:hover{image: url(%3);}"
            "QCheckBox::indicator:disabled, QCheckBox::indicator:checked:disabled"
            "{image: url(%2);}")
            .arg(m_spacing)
            .arg(normal, selected));
    // font() gives read-only access, so a copy is changed and set back. The size is in pixels, so
    // it does not follow the point-to-pixel conversion of the screen's dpi.
    QFont font = this->font();
    font.setFamily(QStringLiteral("Microsoft YaHei, Microsoft Sans Serif"));
    font.setPixelSize(14);
    setFont(font);
    setText(text);
    setCursor(Qt::PointingHandCursor);
}

TitleCheckBox::~TitleCheckBox() = default;

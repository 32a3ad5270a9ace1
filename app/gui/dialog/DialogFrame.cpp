/*
 * Builds the title bar inside a dialog's panel and moves the dialog when it is dragged. The
 * constructor only stores settings; build creates the bar and its layout, into which the title
 * setters insert, so it must run before them. newTitleLabel is the one place that sets
 * m_titleLabel, and that pointer doubles as the "title already set" flag. A drag is decided once,
 * in mousePress; mouseMove and mouseRelease then work from m_dragging and m_dragAnchor.
 */
#include "DialogFrame.h"

#include "ControlStyle.h"
#include "KivSvgWidget.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 24;

} // namespace

// Global coordinates match QMouseEvent::globalPos, so mousePress can compare the panel, title bar
// and top widget with one point whatever their parents are.
QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString familyTitleStyleTemplate()
{
    // A family name with a space has to be quoted in a style sheet: Arial and Segoe UI become
    // Arial, "Segoe UI". The %1 for the font size stays open and is filled in by newTitleLabel.
    QStringList families;
    for (const QString &family : fontFamilies())
        families << (family.contains(QLatin1Char(' '))
                         ? QLatin1Char('"') + family + QLatin1Char('"')
                         : family);
    return QStringLiteral("#dialogTitleLabel{font-size: %1px; font-weight: bold; font-family: ")
           + families.join(QLatin1String(", "))
           + QStringLiteral("; color: white; background: transparent; "
                            "background-color: transparent;}");
}

DialogFrame::DialogFrame(QDialog *dialog, const Title &title, bool draggable)
    : m_dialog(dialog)
    , m_title(title)
    , m_draggable(draggable)
{}

void DialogFrame::build(QWidget *panel)
{
    m_panel = panel;
    m_contentLayout = new QVBoxLayout(panel);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    m_titleBar = new QWidget(panel);
    m_titleBar->setFixedHeight(m_title.barHeight);
    m_titleLayout = new QHBoxLayout(m_titleBar);
    m_titleLayout->setSpacing(8);
    m_titleLayout->setContentsMargins(m_title.margins);
    m_closeButton = newCloseButton(m_titleBar);
    // The close button goes in first; the title setters insert at index 0 or 1, ahead of it, so it
    // stays last in the row.
    m_titleLayout->addWidget(m_closeButton, 0, Qt::AlignRight);
    m_contentLayout->addWidget(m_titleBar);
}

QPushButton *DialogFrame::newCloseButton(QWidget *parent) const
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("closeButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Return could
    // press the close button and reject the dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    // QDialog::reject is virtual, so the click reaches a subclass's override, such as the one in
    // KivDataMoveDialog that stops a running move first.
    QObject::connect(button, &QPushButton::clicked, m_dialog, &QDialog::reject);
    return button;
}

QLabel *DialogFrame::newTitleLabel(const QString &text)
{
    m_titleLabel = new QLabel(m_titleBar);
    m_titleLabel->setObjectName(QStringLiteral("dialogTitleLabel"));
    m_titleLabel->setStyleSheet(m_title.styleTemplate.arg(m_title.fontSize));
    m_titleLabel->setText(text);
    // The label takes the free width of the row, which pushes the close button to the right edge.
    m_titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The window's own title too, for the desktop and assistive tools.
    m_dialog->setWindowTitle(text);
    return m_titleLabel;
}

void DialogFrame::setTitle(const QString &text)
{
    if (!m_titleLabel)
        m_titleLayout->insertWidget(0, newTitleLabel(text));
}

// After an earlier setTitle this still hides the close button, but the existing label keeps its
// text and alignment.
void DialogFrame::setTitleWithoutClose(const QString &text)
{
    if (!m_titleLabel) {
        m_titleLayout->insertWidget(0, newTitleLabel(text));
        m_titleLabel->setAlignment(m_title.alignment);
    }
    m_closeButton->hide();
}

void DialogFrame::setIconTitle(const QString &iconPath, const QString &text, int maxWidth)
{
    if (m_titleLabel)
        return;
    KivSvgWidget *icon = newSvgWidget(iconPath);
    icon->setFixedSize(kIconSize, kIconSize);
    m_titleLayout->insertWidget(0, icon);
    QLabel *label = newTitleLabel(text);
    // The label's font comes from its style sheet and is applied on polishing; measuring before
    // that would elide by the wrong font. The window title keeps the full text, set in
    // newTitleLabel before the label is shortened.
    label->ensurePolished();
    label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, maxWidth));
    m_titleLayout->insertWidget(1, label);
}

void DialogFrame::setBackTitle(const QString &text, QWidget *context,
                               const std::function<void()> &onBack)
{
    // Returning here also prevents a second back button.
    if (m_titleLabel)
        return;
    m_backButton = new QPushButton(m_titleBar);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setAutoDefault(false);
    // With `context` as the receiver, the connection ends when that object is destroyed, so onBack
    // may use it.
    QObject::connect(m_backButton, &QPushButton::clicked, context, onBack);
    m_titleLayout->insertWidget(0, m_backButton);
    m_titleLayout->insertWidget(1, newTitleLabel(text));
}

// Changes an existing title only. The new text is not elided, even when setIconTitle shortened the
// first one.
void DialogFrame::setTitleText(const QString &text)
{
    if (!m_titleLabel)
        return;
    m_titleLabel->setText(text);
    m_dialog->setWindowTitle(text);
}

void DialogFrame::setTopWidget(int height, QWidget *widget)
{
    m_topWidgetHeight = height;
    m_topWidget = widget;
}

void DialogFrame::placeTopWidget() const
{
    // The widget is held by a QPointer, so one destroyed elsewhere reads as null here. A dialog
    // 580 px wide gives it x 50 and width 480, leaving 50 px on both sides.
    if (m_topWidget)
        m_topWidget->setGeometry(50, 42, m_dialog->width() - 100, m_topWidgetHeight);
}

void DialogFrame::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->globalPos();
    if (!globalRect(m_panel).contains(at)) {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigClickOutside();
    }
    // Each left press decides the drag anew. With neither a title bar height nor a top widget,
    // `area` stays a null rectangle, which contains no point, so no drag starts.
    m_dragging = m_draggable;
    if (m_dragging) {
        QRect area;
        if (m_titleBar->height() > 0)
            area = globalRect(m_titleBar);
        else if (m_topWidget)
            area = globalRect(m_topWidget);
        m_dragging = area.contains(at);
    }
    m_dragAnchor = at;
}

// Moves by the step since the last event and then advances the anchor. With the dialog at (100,
// 100), the anchor at (150, 110) and the pointer at (160, 115), the dialog goes to (110, 105) and
// the anchor to (160, 115).
void DialogFrame::mouseMove(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_dragging)
        return;
    const QPoint at = event->globalPos();
    m_dialog->move(m_dialog->pos() + at - m_dragAnchor);
    m_dragAnchor = at;
}

void DialogFrame::mouseRelease(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void styleDialogBackground(QWidget *background, const QString &border)
{
    // The name must match the selector below, which also keeps the rule from applying to child
    // widgets.
    background->setObjectName(QStringLiteral("dialogEffectBackground"));
    background->setStyleSheet(
        QStringLiteral("#dialogEffectBackground{background: #1F1F21;border-radius: 8px;%1}")
            .arg(border));
    background->setAttribute(Qt::WA_StyledBackground);
    auto *shadow = new QGraphicsDropShadowEffect(background);
    shadow->setBlurRadius(50);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 128));
    // The widget takes ownership of the effect and deletes any effect it had before.
    background->setGraphicsEffect(shadow);
}

/*
 * Builds the widget trees of the message panels and ties their buttons to the panel's result. Both
 * card families go through addCard(), which styles the panel and hands back the title, body and
 * card layouts; each constructor then adds its own button area below the body. A button is laid
 * out as soon as it is added, and its click runs accept() or reject() of KivFloatWidget, which
 * hides the panel and emits the result signals. The text variant builds on the finished button-row
 * panel and adds a text view whose height is worked out again on each setText().
 */
#include "FloatMessageBases.h"

#include "DialogFrame.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// The body's side margins take 20 px each, which leaves 480 - 20 - 20 = 440 px. That is the text
// width FloatTextBase lays out with, so these values have to change together.
constexpr int kCardWidth = 480;

QVBoxLayout *newZeroVBox()
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Makes `panel` the dimmed layer and puts a card with a title row and a body into the middle of
// its layout; the card's layout is returned for what comes below the body.
QVBoxLayout *addCard(QWidget *panel, QVBoxLayout *panelLayout, QWidget *card, const QString &sheet,
                     QHBoxLayout **titleLayout, QVBoxLayout **bodyLayout)
{
    panel->setObjectName(QStringLiteral("KivFloatWidget"));
    // A QWidget subclass without its own painting draws a style sheet background only with this
    // attribute.
    panel->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the dimming to the panel; a rule without one would also reach the card
    // and its children.
    panel->setStyleSheet(QStringLiteral("#KivFloatWidget{background: #B2000000}"));
    card->setFixedWidth(kCardWidth);
    card->setObjectName(QStringLiteral("textBaseContainer"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(sheet);
    // The card is created without a parent; adding it to the panel's layout makes the panel its
    // parent and owner.
    panelLayout->addWidget(card, 0, Qt::AlignCenter);
    QVBoxLayout *cardLayout = newZeroVBox();
    card->setLayout(cardLayout);
    *titleLayout = new QHBoxLayout;
    cardLayout->addLayout(*titleLayout);
    cardLayout->setAlignment(*titleLayout, Qt::AlignVCenter);
    *bodyLayout = newZeroVBox();
    (*bodyLayout)->setContentsMargins(20, 8, 20, 8);
    cardLayout->addLayout(*bodyLayout, 1);
    return cardLayout;
}

} // namespace

// ---- FloatMessageBase ----

FloatMessageBase::FloatMessageBase(QWidget *parent)
    : KivFloatWidget(parent)
    , m_card(new QWidget)
{
    setAttribute(Qt::WA_NoMousePropagation);
    QVBoxLayout *cardLayout = addCard(
        this, contentLayout(), m_card,
        QStringLiteral(
            "#textBaseContainer{background:#242529;border-radius: 8px; border: 1px solid #464649}"),
        &m_titleLayout, &m_bodyLayout);
    auto *row = new QWidget(m_card);
    // 72 px less the margins of 20 px above and below leaves 32 px for the buttons.
    row->setFixedHeight(72);
    m_buttonRow = new QHBoxLayout(row);
    m_buttonRow->setContentsMargins(20, 20, 20, 20);
    m_buttonRow->setSpacing(12);
    m_buttonRow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cardLayout->addWidget(row);
}

FloatMessageBase::~FloatMessageBase()
{
    qDebug("~FloatMessageBase");
}

// Leaves the click unconnected, so the button does not close the panel until a caller connects it,
// as the two methods below do. The row widget becomes its parent and owns it.
QPushButton *FloatMessageBase::addButton(int style, const QString &text)
{
    KivBasePushButton *button = createStyledPushButton(style, 14, 1);
    button->setText(text);
    m_buttonRow->addWidget(button);
    return button;
}

QPushButton *FloatMessageBase::addConfirmButton(int style, const QString &text)
{
    QPushButton *button = addButton(style, text);
    // accept() is virtual, so an override in a subclass is what the click runs.
    connect(button, &QPushButton::clicked, this, &KivFloatWidget::accept);
    return button;
}

QPushButton *FloatMessageBase::addCancelButton(int style, const QString &text)
{
    QPushButton *button = addButton(style, text);
    connect(button, &QPushButton::clicked, this, &KivFloatWidget::reject);
    return button;
}

// ---- FloatTextBase ----

FloatTextBase::FloatTextBase(QWidget *parent)
    : FloatMessageBase(parent)
    , m_text(new QTextEdit(card()))
{
    QVBoxLayout *textLayout = newZeroVBox();
    textLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bodyLayout()->addLayout(textLayout);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->document()->setTextWidth(440);
    // A text document has a margin of its own by default; zero lets the text start at the body's
    // edge and keeps the margin out of the measured height.
    m_text->document()->setDocumentMargin(0);
    QFont font = m_text->font();
    font.setPixelSize(14);
    m_text->setFont(font);
    m_text->setStyleSheet(QStringLiteral("background:transparent;border:none;color: #e6ffffff"));
    // The pointer is over the viewport, not the text edit itself, so the cursor has to be set
    // there.
    m_text->viewport()->setCursor(Qt::ArrowCursor);
    m_text->setFixedHeight(0);
    textLayout->addWidget(m_text);

    m_titleStyle = familyTitleStyleTemplate();
}

FloatTextBase::~FloatTextBase()
{
    qDebug("~FloatTextBase");
}

void FloatTextBase::setText(const QString &text)
{
    m_text->setPlainText(text);
    // The height depends on where the lines wrap, so the width is fixed at 440 px before the size
    // is read.
    m_text->document()->setTextWidth(440);
    // Rounding up keeps the last line whole: a height of 33.2 gives 34 px. An empty document still
    // measures one line, hence the explicit 0.
    m_text->setFixedHeight(text.isEmpty() ? 0 : qCeil(m_text->document()->size().height()));
}

// ---- EmphasizedFloatBase ----

EmphasizedFloatBase::EmphasizedFloatBase(QWidget *parent)
    : KivFloatWidget(parent)
    , m_card(new QWidget)
{
    m_card->setAttribute(Qt::WA_NoMousePropagation);
    QVBoxLayout *cardLayout
        = addCard(this, contentLayout(), m_card,
                  QStringLiteral("#textBaseContainer{background:#202124;border-radius: 8px}"),
                  &m_titleLayout, &m_bodyLayout);
    m_buttonColumn = new QVBoxLayout;
    // The side margins leave 480 - 80 - 80 = 320 px for the buttons.
    m_buttonColumn->setContentsMargins(80, 24, 80, 24);
    m_buttonColumn->setSpacing(12);
    m_buttonColumn->setAlignment(Qt::AlignCenter);
    cardLayout->addLayout(m_buttonColumn);
}

EmphasizedFloatBase::~EmphasizedFloatBase()
{
    qDebug("~EmphasizedFloatBase");
}

QPushButton *EmphasizedFloatBase::addButton(int style, const QString &text)
{
    KivBasePushButton *button = createStyledPushButton(style, 16, 0);
    button->setText(text);
    // Equal stretch shares the column's height evenly, and the horizontal centring keeps a button
    // at its own width instead of filling the column.
    m_buttonColumn->addWidget(button, 1, Qt::AlignHCenter);
    return button;
}

QPushButton *EmphasizedFloatBase::addAcceptButton(int style, const QString &text)
{
    QPushButton *button = addButton(style, text);
    connect(button, &QPushButton::clicked, this, &KivFloatWidget::accept);
    return button;
}

QPushButton *EmphasizedFloatBase::addRejectButton(int style, const QString &text)
{
    QPushButton *button = addButton(style, text);
    connect(button, &QPushButton::clicked, this, &KivFloatWidget::reject);
    return button;
}

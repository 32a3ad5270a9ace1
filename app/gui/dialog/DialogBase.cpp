#include "DialogBase.h"

#include "svgbutton/StyledPushButton.h"
#include "svgbutton/KivBasePushButton.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kButtonFontSize = 14;
constexpr int kButtonSizeClass = 2;
constexpr char kButtonStyleProperty[] = "buttonStyle";

} // namespace

QHBoxLayout *newHBoxLayout()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// ---- DialogBase ----

DialogBase::DialogBase(QWidget *parent)
    : QDialog(parent)
    , m_layout(new QVBoxLayout(this))
    , m_contentLayout(new QVBoxLayout)
{
    m_layout->addLayout(m_contentLayout, 1);
}

QLabel *DialogBase::ensureTitleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = new QLabel(this);
        m_titleLabel->setObjectName(QStringLiteral("dialogTitleLabel"));
        m_titleLabel->setAlignment(m_titleAlignment);
        m_layout->insertWidget(0, m_titleLabel);
    }
    return m_titleLabel;
}

void DialogBase::setTitle(const QString &title)
{
    QLabel *label = ensureTitleLabel();
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(title);
    setWindowTitle(title);
}

void DialogBase::setTitleWithoutClose(const QString &title)
{
    QLabel *label = ensureTitleLabel();
    label->setAlignment(m_titleAlignment);
    label->setText(title);
    setWindowTitle(title);
}

void DialogBase::setTitleAlignment(Qt::Alignment alignment)
{
    m_titleAlignment = alignment;
}

void DialogBase::showDialog()
{
    adjustSize();
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (owner)
        area = owner->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        QRect placed = frameGeometry();
        placed.moveCenter(area.center());
        move(placed.topLeft());
    }
    show();
    raise();
    activateWindow();
}

// ---- MessageDialogBase ----

MessageDialogBase::MessageDialogBase(QWidget *parent)
    : DialogBase(parent)
    , m_buttons(newHBoxLayout())
{
    m_buttons->setSpacing(12);
    m_buttons->addStretch(1);
    layout()->addItem(m_buttons);
}

QPushButton *MessageDialogBase::addButton(int style, const QString &text)
{
    KivBasePushButton *button = createStyledPushButton(style, kButtonFontSize, kButtonSizeClass);
    button->setParent(this);
    button->setText(text);
    button->setProperty(kButtonStyleProperty, style);
    m_buttons->addWidget(button);
    return button;
}

QPushButton *MessageDialogBase::addCancelButton(int style, const QString &text)
{
    QPushButton *button = addButton(style, text);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

QPushButton *MessageDialogBase::addConfirmButton(int style, const QString &text)
{
    QPushButton *button = addButton(style, text);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}

// ---- TextDialogBase ----

TextDialogBase::TextDialogBase(QWidget *parent, bool sizeToMainWindow)
    : MessageDialogBase(parent)
    , m_text(new QLabel(this))
    , m_sizeToMainWindow(sizeToMainWindow)
{
    setTitleAlignment(Qt::AlignCenter);
    m_text->setObjectName(QStringLiteral("m_textLabel"));
    m_text->setWordWrap(true);
    contentLayout()->addWidget(m_text);
    setFixedWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
}

void TextDialogBase::setText(const QString &text)
{
    m_text->setText(text);
}

QString TextDialogBase::text() const
{
    return m_text->text();
}

void TextDialogBase::showDialog()
{
    if (m_sizeToMainWindow) {
        DialogBase::showDialog();
        return;
    }
    adjustSize();
    show();
    raise();
    activateWindow();
}

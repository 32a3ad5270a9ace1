/*
 * Turns a page's request into a confirmation panel and sends the user's choice back as the name of
 * a page function. newDialogFromWeb picks the panel by its "style"; the constructor then reads all
 * texts from the parameters and builds the buttons, title row and message. answerPage ties a
 * button to its function name, and the answer leaves through the shared MyGamesModel, so a panel
 * needs no link to the page that asked.
 */
#include "WebDialogs.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kConfirmStyle = 1;
constexpr int kCancelStyle = 0;
constexpr int kEmphasizedRejectStyle = 5;
constexpr int kEmphasizedButtonWidth = 320;
constexpr int kEmphasizedTextWidth = 440;

// A missing key or a value that is not a string gives an empty string.
QString text(const QJsonObject &params, const char *key)
{
    return params.value(QLatin1String(key)).toString();
}

// After the panel's own accept or reject: the page runs the function named under `key`.
void answerPage(QPushButton *button, const QJsonObject &params, const char *key)
{
    // The name is copied into the handler, so it does not depend on the parameters staying alive.
    // Slots run in the order they were connected, so this one follows those the button already
    // had. With the button as context, the connection ends when the button is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [function = text(params, key)] {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigDialoCallbackToWeb(function);
    });
}

QPushButton *newCloseButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("closeButton"));
    // The close button takes neither the keyboard focus nor the role of default button, so Enter
    // does not land on it.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ConfirmDialogFromWeb::ConfirmDialogFromWeb(const QVariant &params, QWidget *parent)
    : FloatTextBase(parent)
    , m_params(QJsonObject::fromVariantMap(params.toMap()))
{
    // The confirm button is made even when "confirmText" is missing; it then has an empty text.
    answerPage(addConfirmButton(kConfirmStyle, text(m_params, "confirmText")), m_params,
               "onConfirm");
    // The key's presence counts, not its value: "cancelText": "" still makes a button.
    if (m_params.contains(QLatin1String("cancelText")))
        answerPage(addCancelButton(kCancelStyle, text(m_params, "cancelText")), m_params,
                   "onCancel");

    QHBoxLayout *title = titleLayout();
    title->setSpacing(8);
    title->setContentsMargins(20, 12, 16, 12);
    auto *label = new QLabel(text(m_params, "title"), card());
    label->setObjectName(QStringLiteral("dialogTitleLabel"));
    // Text from the page is shown literally, so tags in it are not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    title->addWidget(label);
    QPushButton *close = newCloseButton(card());
    connect(close, &QPushButton::clicked, this, &KivFloatWidget::reject);
    title->addWidget(close, 0, Qt::AlignRight);

    setText(text(m_params, "message"));
}

ConfirmDialogFromWeb::~ConfirmDialogFromWeb()
{
    qDebug() << "~ConfirmDialogFromWeb";
}

EmphasizedDialogFromWeb::EmphasizedDialogFromWeb(const QVariant &params, QWidget *parent)
    : EmphasizedFloatBase(parent)
    , m_params(QJsonObject::fromVariantMap(params.toMap()))
{
    QPushButton *accept = addAcceptButton(kConfirmStyle, text(m_params, "confirmText"));
    accept->setFixedWidth(kEmphasizedButtonWidth);
    answerPage(accept, m_params, "onConfirm");
    // As in the plain panel, an empty "cancelText" still makes a button.
    if (m_params.contains(QLatin1String("cancelText"))) {
        QPushButton *reject = addRejectButton(kEmphasizedRejectStyle, text(m_params, "cancelText"));
        reject->setFixedWidth(kEmphasizedButtonWidth);
        answerPage(reject, m_params, "onCancel");
    }

    QHBoxLayout *title = titleLayout();
    title->setSpacing(8);
    title->setContentsMargins(0, 2, 8, 2);
    QPushButton *close = newCloseButton(card());
    connect(close, &QPushButton::clicked, this, &KivFloatWidget::reject);
    title->addWidget(close, 0, Qt::AlignRight);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *message = new QTextEdit(card());
    // The scroll bars can stay off because the height is fitted to the whole text below.
    message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    message->setReadOnly(true);
    message->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = message->font();
    font.setPixelSize(14);
    message->setFont(font);
    message->setPlainText(text(m_params, "message"));
    // Font, text and width have to be set before the height is read: the document wraps at 440
    // pixels, and the height depends on how many lines that gives.
    message->document()->setTextWidth(kEmphasizedTextWidth);
    message->setStyleSheet(QStringLiteral(
        "background: transparent; border: none; color: rgba(255,255,255,90%);"));
    message->setFixedHeight(int(message->document()->size().height()));
    // The viewport has its own text cursor, so the arrow is set there and not on the edit.
    message->viewport()->setCursor(Qt::ArrowCursor);
    body->addWidget(message);
    bodyLayout()->addLayout(body);
}

EmphasizedDialogFromWeb::~EmphasizedDialogFromWeb()
{
    qDebug() << "~EmphasizedDialogFromWeb";
}

KivFloatWidget *newDialogFromWeb(const QVariant &params, QWidget *parent)
{
    // Any non-empty style gives the emphasised panel, whatever its value. Parameters that are not
    // a map convert to an empty one and give the plain panel.
    if (params.toMap().value(QStringLiteral("style")).toString().isEmpty())
        return new ConfirmDialogFromWeb(params, parent);
    return new EmphasizedDialogFromWeb(params, parent);
}

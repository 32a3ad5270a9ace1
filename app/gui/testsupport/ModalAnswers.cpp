/*
 * Watches the whole application for dialogs being shown and hands each question the next queued
 * answer. The event filter does two things per question: it starts a timeout that rejects a dialog
 * left open, then takes an answer off the queue and posts it to the event loop. Live queues form a
 * chain through g_innermost and m_outer, so they must be destroyed in the reverse order of their
 * creation.
 */
#include "ModalAnswers.h"

#include "DialogBase.h"
#include "DialogTest.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

ModalAnswers *g_innermost = nullptr;

QString describe(const QDialog *dialog)
{
    if (const auto *text = qobject_cast<const TextDialogBase *>(dialog))
        return text->text();
    return QString::fromLatin1(dialog->metaObject()->className());
}

// Toasts and pop-ups show as dialogs but never ask anything.
bool isQuestion(const QDialog *dialog)
{
    const Qt::WindowType type = dialog->windowType();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen
           && !dialog->testAttribute(Qt::WA_ShowWithoutActivating);
}

} // namespace

ModalAnswers::ModalAnswers(std::deque<Answer> answers)
    : m_answers(std::move(answers))
    , m_outer(g_innermost)
{
    g_innermost = this;
    qApp->installEventFilter(this);
}

ModalAnswers::~ModalAnswers()
{
    qApp->removeEventFilter(this);
    g_innermost = m_outer;
}

ModalAnswers::Answer ModalAnswers::press(const char *key)
{
    // The lambda keeps the pointer and not a copy of the text, so key must outlive the queue; a
    // string literal does.
    return [key](QDialog *dialog) {
        if (!DialogTest::pressDialogButton(key)) {
            ADD_FAILURE() << "no open dialog has a button \"" << key << "\"; rejecting \""
                          << describe(dialog).toStdString() << "\"";
            dialog->reject();
        }
    };
}

ModalAnswers::Answer ModalAnswers::closeButton()
{
    return [](QDialog *dialog) {
        auto *close = dialog->findChild<QPushButton *>(QStringLiteral("closeButton"));
        if (!close) {
            ADD_FAILURE() << "no close button; rejecting \"" << describe(dialog).toStdString()
                          << "\"";
            dialog->reject();
            return;
        }
        QTest::mouseClick(close, Qt::LeftButton);
    };
}

void ModalAnswers::watch(QDialog *dialog)
{
    QPointer<QDialog> guarded = dialog;
    // Bound to this object, so the timeout is dropped along with the queue. A dialog that has
    // closed by then, or is not modal, passes.
    QTimer::singleShot(kUnansweredMs, this, [guarded] {
        if (!guarded || !guarded->isVisible() || guarded->windowModality() == Qt::NonModal)
            return;
        ADD_FAILURE() << "a modal dialog was left unanswered: \""
                      << describe(guarded).toStdString() << "\"";
        guarded->reject();
    });
}

bool ModalAnswers::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (event->type() != QEvent::Show || !dialog || g_innermost != this || !isQuestion(dialog))
        return false;
    // Comes before the empty check, so a question with no answer left still gets its timeout.
    watch(dialog);
    if (m_answers.empty())
        return false;
    if (qobject_cast<TextDialogBase *>(dialog))
        shownTexts << describe(dialog);
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    QPointer<QDialog> guarded = dialog;
    // The Show event arrives before exec() starts its loop. A zero timer delays the answer until
    // that loop runs, where closing the dialog can end it.
    QTimer::singleShot(0, dialog, [answer, guarded] {
        if (guarded)
            answer(guarded);
    });
    // Never consumes the event: the dialog has to show as usual.
    return false;
}

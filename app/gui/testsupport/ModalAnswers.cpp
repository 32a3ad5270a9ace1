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

ModalAnswers::ModalAnswers(std::deque<Answer> answers)
    : m_answers(std::move(answers))
{
    qApp->installEventFilter(this);
}

ModalAnswers::~ModalAnswers()
{
    qApp->removeEventFilter(this);
}

ModalAnswers::Answer ModalAnswers::press(const char *key)
{
    return [key](QDialog *) {
        EXPECT_TRUE(DialogTest::pressDialogButton(key)) << key;
    };
}

ModalAnswers::Answer ModalAnswers::closeButton()
{
    return [](QDialog *dialog) {
        auto *close = dialog->findChild<QPushButton *>(QStringLiteral("closeButton"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
    };
}

bool ModalAnswers::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (event->type() == QEvent::Show && dialog && !m_answers.empty()) {
        if (auto *text = qobject_cast<TextDialogBase *>(dialog))
            shownTexts << text->text();
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        QPointer<QDialog> guarded = dialog;
        QTimer::singleShot(0, dialog, [answer, guarded] {
            if (guarded)
                answer(guarded);
        });
    }
    return false;
}

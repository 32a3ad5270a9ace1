// The answer queue the state button's dialog cases rely on: a toast shown meanwhile takes no
// answer, and an answer that cannot answer its question fails the case without hanging it.
#include "GameStateViewTest.h"

#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "KivToast.h"
#include "MainWindow.h"
#include "ModalAnswers.h"

#include <QTest>

#include <gtest/gtest-spi.h>

namespace {

class ModalAnswersTest : public GameStateViewTest
{
protected:
    ModalAnswersTest() { showMainWindow(); }
};

TEST_F(ModalAnswersTest, AToastTakesNoAnswerMeantForAQuestion)
{
    ModalAnswers answers({ModalAnswers::press("confirm")});
    ToastDialog *toast = KivToast::instance()->dialog();
    toast->textLabel()->setText(QStringLiteral("Saved"));
    toast->arrange(0);
    ASSERT_TRUE(toast->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.left(), 1u) << "the toast took the question's answer";

    CommonConfirmDialog question(QStringLiteral("Go on?"), getMainWindow(), kivTr("confirm"));
    EXPECT_EQ(question.exec(), QDialog::Accepted);
    EXPECT_EQ(answers.shownTexts, QStringList{QStringLiteral("Go on?")});
}

TEST_F(ModalAnswersTest, AnAnswerThatFindsNoButtonFailsTheCaseAndRejectsTheQuestion)
{
    ModalAnswers answers({ModalAnswers::press("no_such_button")});
    CommonConfirmDialog question(QStringLiteral("Go on?"), getMainWindow(), kivTr("confirm"));
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = question.exec(), "no open dialog has a button");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(question.isVisible());
}

} // namespace

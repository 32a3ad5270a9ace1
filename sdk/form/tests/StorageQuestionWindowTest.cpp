// The storage question's own windows: the retry-or-reset form, answered by the player's click, and
// the notice of a reset that could not remove the data. A caller off the game's thread waits for
// the answer; one on it is never held by a nested loop.
#include "PayWindowTest.h"

#include "local_db.h"
#include "notice_form.h"
#include "tolv_data_storage.h"

#include <QDir>
#include <QTimer>

#include <atomic>

namespace {

class StorageQuestionWindowTest : public PayWindowTest
{
protected:
    // Clicks `button` of each question form as it shows, and records the form's message.
    void answerWith(const QString &button)
    {
        answering.setInterval(10);
        QObject::connect(&answering, &QTimer::timeout, [this, button] {
            NoticeForm *form = formtest::ShownWindow<NoticeForm>();
            if (!form || form == answered)
                return;
            answered = form;
            Tolv_DuiLib::CPaintManagerUI &pm = form->GetPaintManager();
            messages.append(pm.FindControl(QStringLiteral("msg"))->GetText());
            pm.FindControl(button)->Activate();
        });
        answering.start();
    }
    // An operation that fails its first attempt.
    std::function<bool()> failingOnce()
    {
        return [this] {
            return ++attempts > 1;
        };
    }
    // The operation run on the net thread, which waits for the answer, while this thread pumps.
    bool runWaiting(const std::function<bool()> &operation)
    {
        bool result = false;
        onNetThread([&] { result = core.RunOnDbThread(operation); });
        return result;
    }

    QTimer answering;
    NoticeForm *answered = nullptr;
    QStringList messages;
    std::atomic<int> attempts{0};
};

const QString kStorageQuestionText
    = QStringLiteral("读取应用数据出错，请关闭其他正在运行的程序后重试，或退出并重启程序。\n"
                     " 若多次重试仍然出错，请选择重置数据。\n"
                     " 注意：重置数据会登出账号并清空账号列表。");

} // namespace

TEST_F(StorageQuestionWindowTest, RetryRunsTheOperationAgain)
{
    answerWith(QStringLiteral("right"));
    EXPECT_TRUE(runWaiting(failingOnce()));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(messages, QStringList{kStorageQuestionText});
}

// On the game's thread the failed operation returns at once with the question open, so the
// game's loop runs on; the reset follows the player's choice.
TEST_F(StorageQuestionWindowTest, OnTheGamesThreadTheQuestionHoldsNothingAndItsResetFollows)
{
    ASSERT_TRUE(SavePreviousLoginMethod(7));
    const auto failing = [this] {
        ++attempts;
        return false;
    };
    EXPECT_FALSE(core.RunOnDbThread(failing));
    NoticeForm *form = formtest::ShownWindow<NoticeForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetPaintManager().FindControl(QStringLiteral("msg"))->GetText(),
              kStorageQuestionText);
    EXPECT_FALSE(core.RunOnDbThread(failing)) << "its question is open already";
    drainUiThread();
    EXPECT_EQ(formtest::ShownWindow<NoticeForm>(), form) << "one question";
    EXPECT_EQ(LoadPreviousLoginMethod(), 7) << "nothing reset before the answer";
    EXPECT_TRUE(logouts().empty());
    form->GetPaintManager().FindControl(QStringLiteral("left"))->Activate();
    ASSERT_TRUE(pump([&] { return logouts().size() == 1; }));
    EXPECT_EQ(LoadPreviousLoginMethod(), -1) << "the data was reset";
    EXPECT_EQ(attempts, 2) << "nothing was tried again";
}

TEST_F(StorageQuestionWindowTest, AResetThatCannotRemoveTheDataSaysSo)
{
    const QString file = QString::fromStdString(GetLocalDbPath());
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file + "/inside")) << "a folder in the file's place stays";
    formtest::NoticeAnswerer notices(0, QStringLiteral("ok"));
    answerWith(QStringLiteral("left"));
    EXPECT_FALSE(runWaiting(failingOnce()));
    EXPECT_EQ(attempts, 1);
    ASSERT_TRUE(pump([&] { return !notices.messages.isEmpty(); }));
    EXPECT_EQ(notices.messages, QStringList{QStringLiteral("重置数据失败，请联系客服。")});
    ASSERT_TRUE(pump([&] { return logouts().size() == 1; })) << "the sign-out was posted";
    EXPECT_EQ(logouts()[0].arguments, (std::vector<std::string>{user.id}));
    ASSERT_TRUE(QDir(file).removeRecursively());
}

TEST_F(StorageQuestionWindowTest, AResetThatCannotOpenANewDatabaseSaysSo)
{
    const QString key = QString::fromStdString(GetDbKeyFilePath());
    ASSERT_TRUE(QFile::remove(key));
    ASSERT_TRUE(QDir().mkpath(key + "/inside")) << "a folder in the key file's place: no new key";
    formtest::NoticeAnswerer notices(0, QStringLiteral("ok"));
    answerWith(QStringLiteral("left"));
    EXPECT_FALSE(runWaiting(failingOnce()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(GetLocalDbPath()))) << "the old data went";
    ASSERT_TRUE(pump([&] { return !notices.messages.isEmpty(); }));
    EXPECT_EQ(notices.messages, QStringList{QStringLiteral("重置数据失败，请联系客服。")});
    ASSERT_TRUE(pump([&] { return logouts().size() == 1; })) << "the sign-out was posted";
    ASSERT_TRUE(QDir(key).removeRecursively());
}

// The repair and verify dialogs: titles, bodies and buttons with their results, and the failed
// repair's text from the install drive's free space, read again at every open.
#include "RepairDialogs.h"
#include "ControlStyle.h"
#include "DialogTest.h"
#include "FakeDiskLayer.h"
#include "GameStateModel.h"
#include "KivLabels.h"
#include "MainWindow.h"
#include "SaveShot.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSvgWidget>

#include <functional>
#include <memory>

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr int kGameId = 12;

class RepairDialogsTest : public DialogTest
{
protected:
    void TearDown() override { platform::DiskLayer::setInstance(nullptr); }

    // The game installed on a drive with `free` bytes, or not installed at all.
    void installOnDrive(qint64 free, bool installed = true)
    {
        disks = std::make_shared<platform::FakeDiskLayer>(
            QList<platform::FakeDrive>{
                {QStringLiteral("/games/"), platform::kDriveFixed, false, free}},
            QStringLiteral("/"));
        platform::DiskLayer::setInstance(disks);
        ModelProvider::getModel<GameStateModel>()->setGameInstallDir(
            kGameId, installed ? QStringLiteral("/games/Twelve") : QString());
    }

    std::shared_ptr<platform::FakeDiskLayer> disks;
};

struct Button
{
    const char *label;
    int style;
    int result; // 1 accepts, 0 rejects
};

QString labelTexts(const QWidget *dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->objectName() != QLatin1String("dialogTitleLabel") && !label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char('|'));
}

} // namespace

TEST_F(RepairDialogsTest, TitlesBodiesAndButtonsWithTheirResults)
{
    MainWindow *main = showMainWindow();
    struct Row
    {
        const char *name;
        std::function<MessageDialogBase *()> make;
        const char *title;
        const char *icon; // nullptr: a plain title
        QStringList bodyKeys;
        std::vector<Button> buttons;
    };
    const QStringList failure{"game-verify-done-with-error", "game-repair-operation-warning"};
    const Row rows[] = {
        {"RequestVerifyDialog",
         [main] { return new RequestVerifyDialog(main); },
         "client-check",
         nullptr,
         {"are-you-sure-to-do-completeness-check"},
         {{"confirm", 2, 1}, {"cancel", 0, 0}}},
        {"VerfiyOKDialog",
         [main] { return new VerfiyOKDialog(main); },
         "client-check",
         nullptr,
         {"game-verify-done-with-no-error"},
         {{"confirm", 2, 1}}},
        {"VerifyNotOKDialog",
         [main] { return new VerifyNotOKDialog(main); },
         "client-check",
         "warning",
         failure,
         {{"confirm", 2, 1}, {"cancel", 0, 0}}},
        {"VerifyNotOKAndSkipDialog",
         [main] { return new VerifyNotOKAndSkipDialog(main); },
         "client-check",
         "warning",
         failure,
         {{"confirm", 2, 1}, {"ignore", 0, 0}}},
        {"RepairOKDialog",
         [main] { return new RepairOKDialog(main); },
         "dialog_title_tips",
         "check",
         {"game-repair-done-with-no-error"},
         {{"confirm", 2, 1}}},
        {"RepairNotOKDialog",
         [main] { return new RepairNotOKDialog(kGameId, 0, main); },
         "dialog_title_tips",
         "warning",
         {"game-repair-done-with-error"},
         {{"confirm", 2, 1}}},
    };
    installOnDrive(4 * 1024 * kMiB);
    for (const Row &row : rows) {
        for (size_t pressed = 0; pressed < row.buttons.size(); ++pressed) {
            SCOPED_TRACE(QString("%1, button %2").arg(row.name).arg(pressed).toStdString());
            std::unique_ptr<MessageDialogBase> dialog(row.make());
            dialog->open();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
            EXPECT_EQ(dialog->size(), main->contentGeometry().size()) << "fitted";
            ASSERT_TRUE(dialog->titleLabel());
            EXPECT_EQ(dialog->titleLabel()->text(), kivTr(row.title));
            EXPECT_EQ(dialog->titleBar()->findChildren<QSvgWidget *>().size(), row.icon ? 1 : 0);
            QStringList body;
            for (const QString &key : row.bodyKeys)
                body << kivTr(key.toLatin1().constData());
            EXPECT_EQ(labelTexts(dialog.get()), body.join(QLatin1Char('|')));

            const QList<QPushButton *> buttons = rowButtons(dialog.get());
            ASSERT_EQ(buttons.size(), int(row.buttons.size()));
            for (size_t i = 0; i < row.buttons.size(); ++i) {
                EXPECT_EQ(buttons[i]->text(), kivTr(row.buttons[i].label)) << i;
                EXPECT_EQ(buttons[i]->property("buttonStyle").toInt(), row.buttons[i].style) << i;
            }
            buttons[pressed]->click();
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), row.buttons[pressed].result);
        }
    }
}

TEST_F(RepairDialogsTest, AFailedRepairNamesTheSpaceStillNeededFromTheDriveAtEveryOpen)
{
    showMainWindow();
    const QString plain = kivTr("game-repair-done-with-error");
    const auto space = [](const char *size) {
        return kivTr("space_limit_repair_fail_detail").arg(QString::fromLatin1(size));
    };
    struct Row
    {
        const char *name;
        qint64 needed;
        qint64 free;
        bool installed;
        QString text;
    };
    const Row rows[] = {
        {"nothing needed, 5 MiB free", 0, 5 * kMiB, true, space("10.00 MB")},
        {"20 MiB needed, 15 MiB free", 20 * kMiB, 15 * kMiB, true, space("20.00 MB")},
        {"needed equals free", 30 * kMiB, 30 * kMiB, true, space("30.00 MB")},
        {"1 MiB needed, 2 GiB free", kMiB, 2048 * kMiB, true, plain},
        {"no install folder", 20 * kMiB, 15 * kMiB, false, plain},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        installOnDrive(row.free, row.installed);
        RepairNotOKDialog dialog(kGameId, row.needed, getMainWindow());
        dialog.open();
        EXPECT_EQ(dialog.text(), row.text);
        dialog.reject();
    }

    installOnDrive(5 * kMiB);
    RepairNotOKDialog dialog(kGameId, 0, getMainWindow());
    dialog.open();
    dialog.reject();
    dialog.setRepairInfo(kGameId, kMiB);
    disks->setFree(QStringLiteral("/games/"), 2048 * kMiB);
    dialog.open();
    EXPECT_EQ(dialog.text(), plain) << "the new figures at the next open";
    dialog.setRepairInfo(kGameId, 3000 * kMiB);
    dialog.open();
    EXPECT_EQ(dialog.text(), space("2.93 GB"));
}

TEST_F(RepairDialogsTest, Gallery)
{
    MainWindow *main = showMainWindow();
    installOnDrive(5 * kMiB);
    const std::pair<const char *, std::function<QDialog *()>> shots[] = {
        {"RequestVerifyDialog",
         [main] {
             return new RequestVerifyDialog(main);
         }},
        {"VerfiyOKDialog",
         [main] {
             return new VerfiyOKDialog(main);
         }},
        {"VerifyNotOKDialog",
         [main] {
             return new VerifyNotOKDialog(main);
         }},
        {"VerifyNotOKAndSkipDialog",
         [main] {
             return new VerifyNotOKAndSkipDialog(main);
         }},
        {"RepairOKDialog",
         [main] {
             return new RepairOKDialog(main);
         }},
        {"RepairNotOKDialog_space",
         [main] {
             return new RepairNotOKDialog(kGameId, 0, main);
         }},
    };
    for (const auto &shot : shots) {
        std::unique_ptr<QDialog> dialog(shot.second());
        dialog->open();
        EXPECT_TRUE(saveShot(dialog.get(), shot.first)) << shot.first;
    }
}

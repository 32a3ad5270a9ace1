// The updater in process: its store's default size, the notes' decoding, the registry, the
// update dialog, its frame and buttons, and the view model's own steps. The process end goes to
// a recording terminator.
#include "Catalogue.h"
#include "ControlStyle.h"
#include "KivApplication.h"
#include "KivDialog.h"
#include "KivExitUpgradeTip.h"
#include "KivUpgradeDialog.h"
#include "ProcessEnd.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "StyledPushButton.h"
#include "svgbutton/KivBasePushButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

namespace {

class UpdaterDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initControlResources();
        initCatalogueResources();
        QFile sheet(QStringLiteral(":/qss/qss/app.qss"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        ASSERT_TRUE(m_translator.load(QStringLiteral(":/translate/zh_Hans.qm")));
        qApp->installTranslator(&m_translator);
        update::setTerminator([this](int code) { ends.push_back(code); });
    }
    void TearDown() override
    {
        update::setTerminator({});
        qApp->removeTranslator(&m_translator);
        qApp->setStyleSheet({});
    }

    // A dialog without an MD5, so that no engine starts.
    std::unique_ptr<update::KivUpgradeDialog> makeDialog()
    {
        auto dialog = std::make_unique<update::KivUpgradeDialog>(
            nullptr, QStringLiteral("1.2.3"), QStringLiteral("修复了已知问题。\n下载更稳定。"),
            QString(), QStringLiteral("https://cdn.example/Setup.bin"),
            QStringLiteral("Setup.bin"));
        return dialog;
    }

    std::vector<int> ends;

private:
    QTranslator m_translator;
};

TEST(UpdaterStore, DefaultSizeFollowsTheScreen)
{
    struct Case
    {
        const char *name;
        std::optional<QRect> available;
        std::optional<QSize> stored;
        QSize expected;
    };
    const Case cases[] = {
        {"large screen, nothing stored", QRect(0, 0, 1920, 1040), std::nullopt, QSize(1152, 832)},
        {"small screen, nothing stored", QRect(0, 0, 1366, 728), std::nullopt, QSize(1080, 640)},
        {"stored size larger than the screen", QRect(0, 0, 1920, 1040), QSize(2000, 1200),
         QSize(1152, 832)},
        {"stored size that fits", QRect(0, 0, 1920, 1040), QSize(1200, 700), QSize(1200, 700)},
        {"no screen, nothing stored", std::nullopt, std::nullopt, QSize(1080, 640)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(update::RepositoryModel::defaultSize(c.stored, c.available), c.expected);
    }
}

TEST(UpdaterStart, NotesSurviveBase64AndForeignCharactersAreSkipped)
{
    const QString notes = QStringLiteral("新版本：修复了已知问题。");
    const QString base64 = QString::fromLatin1(notes.toUtf8().toBase64());
    EXPECT_EQ(update::KivApplication::decodeNotice(base64), notes);
    QString noisy = base64;
    noisy.insert(4, QStringLiteral("*\n!"));
    EXPECT_EQ(update::KivApplication::decodeNotice(noisy), notes);
    EXPECT_EQ(update::KivApplication::decodeNotice(QString()), QString());
}

TEST(UpdaterStart, TheRegistryMakesOnlyTheStore)
{
    ModelProvider registry(&update::KivApplication::createModel);
    const auto store = registry.getModel(update::RepositoryModel::kModelId);
    ASSERT_TRUE(std::dynamic_pointer_cast<update::RepositoryModel>(store));
    EXPECT_EQ(registry.getModel(update::RepositoryModel::kModelId), store);
    EXPECT_EQ(registry.getModel(0), nullptr);
    EXPECT_EQ(registry.getModel(2), nullptr);
    registry.clear();
    EXPECT_EQ(registry.getModel(update::RepositoryModel::kModelId), nullptr);
}

TEST_F(UpdaterDialogTest, TheBarShowsHalfTheDownloadAndCreepsWhileInstalling)
{
    const auto dialog = makeDialog();
    EXPECT_EQ(dialog->percentLabel()->text(), QStringLiteral("0%"));
    EXPECT_EQ(dialog->progressBar()->value(), 0);
    for (const auto &[percent, shown] : {std::pair{37, 18}, {99, 49}, {100, 50}}) {
        dialog->showDownloadProgress(percent);
        EXPECT_EQ(dialog->progressBar()->value(), shown);
        EXPECT_EQ(dialog->percentLabel()->text(), QStringLiteral("%1%").arg(shown));
    }
    dialog->showInstalling();
    EXPECT_FALSE(dialog->upgradeCloseButton()->isEnabled());
    for (int tick = 0; tick < 30; ++tick)
        dialog->installTick();
    EXPECT_EQ(dialog->progressBar()->value(), 98);
    EXPECT_EQ(dialog->percentLabel()->text(), QStringLiteral("98%"));

    dialog->showDownloadProgress(98); // 49: odd values climb to 99
    QList<int> seen;
    for (int tick = 0; tick < 30; ++tick) {
        dialog->installTick();
        seen << dialog->progressBar()->value();
    }
    EXPECT_EQ(seen.first(), 51);
    EXPECT_EQ(seen.last(), 99);
    EXPECT_EQ(seen.count(99), 6) << "it stops at 99";
    EXPECT_TRUE(ends.empty());
}

TEST_F(UpdaterDialogTest, TheVersionRowAndTheFinishedInstall)
{
    const auto dialog = makeDialog();
    EXPECT_EQ(dialog->versionLabel()->text(), QStringLiteral("最新版本 v1.2.3"));
    dialog->showInstallFinished();
    EXPECT_EQ(dialog->percentLabel()->text(), QStringLiteral("100%"));
    EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(UpdaterDialogTest, LeavingAsksFirstAndCancellingKeepsTheUpdate)
{
    const auto dialog = makeDialog();
    dialog->show();
    // Each step acts on the tip inside its modal loop, and always leaves it.
    update::KivExitUpgradeTip *first = nullptr;
    bool shown = false;
    QTimer::singleShot(0, dialog.get(), [&] {
        first = dialog->exitTip();
        shown = first && first->isVisible();
        if (first)
            first->cancelButton()->click();
    });
    dialog->upgradeCloseButton()->click();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ends.empty()) << "cancelling keeps the update going";

    bool sameTip = false;
    ::testing::AssertionResult shot = ::testing::AssertionFailure();
    QTimer::singleShot(0, dialog.get(), [&] {
        sameTip = dialog->exitTip() == first && first->isVisible();
        shot = saveShot(first, QStringLiteral("update-exit-tip"));
        first->exitButton()->click();
    });
    dialog->upgradeCloseButton()->click();
    EXPECT_TRUE(sameTip);
    EXPECT_TRUE(shot);
    EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(UpdaterDialogTest, TheDialogAtADownloadPercentageForReview)
{
    const auto dialog = makeDialog();
    dialog->show();
    dialog->showDownloadProgress(37);
    EXPECT_TRUE(saveShot(dialog.get(), QStringLiteral("update-dialog-37")));
}

TEST_F(UpdaterDialogTest, AFrameWithoutTopAreaShowsNoCloseButtonOrTitle)
{
    update::KivDialog frame(nullptr, 16, 0, QMargins(20, 0, 16, 0), false);
    frame.setTitle(QStringLiteral("first"));
    frame.setTitle(QStringLiteral("second"));
    frame.resize(400, 300);
    frame.show();
    ASSERT_NE(frame.titleLabel(), nullptr);
    EXPECT_EQ(frame.titleLabel()->text(), QStringLiteral("first"));
    EXPECT_EQ(frame.topAreaWidget()->height(), 0);
    EXPECT_TRUE(frame.closeButton()->visibleRegion().isEmpty());
    EXPECT_TRUE(frame.titleLabel()->visibleRegion().isEmpty());

    QSignalSpy finished(&frame, &QDialog::finished);
    for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&frame, &press);
    }
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(finished.isEmpty());
}

TEST(UpdaterButtons, EachTypeCarriesItsSheetAndTakesFocus)
{
    for (int type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        std::unique_ptr<KivBasePushButton> button(update::createStyledPushButton(type, 14));
        EXPECT_EQ(button->parent(), nullptr);
        EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
        const QString sheet = button->styleSheet();
        EXPECT_EQ(sheet.isEmpty(), type == 5);
        if (type < 5) {
            EXPECT_TRUE(sheet.contains(QStringLiteral("font-size: 14px")));
            EXPECT_FALSE(sheet.contains(QStringLiteral("%1")));
        }
        EXPECT_EQ(sheet.contains(QStringLiteral("#DC1833")), type == 1);
    }
}

TEST(UpdaterViewModel, TheNameIsDecodedAndNoMd5StartsNothing)
{
    struct : update::KivUpgradeDialogViewModel::Delegate
    {
        void showDownloadProgress(int) override {}
        void showInstallFinished() override {}
        void showInstalling() override {}
    } delegate;
    const auto model = std::make_shared<update::KivUpgradeDialogViewModel>(&delegate);
    QSignalSpy statuses(model.get(), &update::KivUpgradeDialogViewModel::sigUpdateStatus);
    model->beginUpgrade(QStringLiteral("https://cdn.example/a%20b%25c"), QString(),
                        QStringLiteral("a%20b%25c"));
    EXPECT_EQ(model->installerFileName(), QStringLiteral("a b%c"));
    EXPECT_EQ(model->downloader(), nullptr);
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first().value(1).toInt(),
              int(update::KivUpgradeDialogViewModel::StartError));
}

TEST(UpdaterViewModel, InstallProgressIsThrottledButTheWholeSizeAlwaysShows)
{
    struct : update::KivUpgradeDialogViewModel::Delegate
    {
        void showDownloadProgress(int) override {}
        void showInstallFinished() override {}
        void showInstalling() override {}
    } delegate;
    qint64 now = 1000000;
    const auto model = std::make_shared<update::KivUpgradeDialogViewModel>(
        &delegate, update::AriaLaunch{}, [&now] { return now; });
    QSignalSpy progress(model.get(), &update::KivUpgradeDialogViewModel::sigInstallProgress);
    model->totalSizeNotify(300, 5);
    model->progressNotfiy(100, 5);
    now += 100;
    model->progressNotfiy(150, 5);
    ASSERT_EQ(progress.size(), 1) << "100 ms apart: one";
    EXPECT_EQ(progress.at(0).value(1).toString(), QStringLiteral("34%"));
    model->progressNotfiy(300, 5);
    ASSERT_EQ(progress.size(), 2) << "the whole size at once";
    EXPECT_EQ(progress.at(1).value(1).toString(), QStringLiteral("100%"));
    now += 401;
    model->progressNotfiy(200, 5);
    EXPECT_EQ(progress.size(), 3) << "more than 400 ms later";
}

} // namespace

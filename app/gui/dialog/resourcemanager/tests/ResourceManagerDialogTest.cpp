#include "ResourceManagerDialog.h"

#include "MainWindow.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ResourceCardWidget.h"
#include "ResourceDeleteConfirmDialog.h"
#include "ResourceManagerTest.h"
#include "SaveShot.h"
#include "T559Model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Card = CardActionState;

ResourceCardInfo record(const char *key, Card action, std::int64_t size = 100 * kMB,
                        std::int64_t downloaded = 0, bool required = false)
{
    return {key, std::string("资源 ") + key, 1, size, downloaded, action, required};
}

QPushButton *buttonOf(ResourceCardWidget *card)
{
    return card->findChild<QPushButton *>();
}

void processDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ResourceManagerDialogTest : public ResourceManagerTest
{
protected:
    void TearDown() override
    {
        delete dialog.data();
        processDeletions();
        ResourceManagerTest::TearDown();
    }

    ResourceManagerDialog *open()
    {
        dialog = new ResourceManagerDialog(kGame, showMainWindow());
        dialog->showDialog();
        return dialog;
    }

    // The card rows of a section's card area, as the layouts that hold them.
    static QList<QHBoxLayout *> rowsOf(const std::vector<ResourceCardWidget *> &cards)
    {
        QList<QHBoxLayout *> rows;
        if (cards.empty())
            return rows;
        const QWidget *area = cards.front()->parentWidget()->parentWidget();
        for (QWidget *row : area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            rows << qobject_cast<QHBoxLayout *>(row->layout());
        return rows;
    }

    QPointer<ResourceManagerDialog> dialog;
};

} // namespace

TEST_F(ResourceManagerDialogTest, CardsFillRowsOfTwoAndTheSameKeysRefreshInPlace)
{
    open();
    const std::vector<ResourceCardInfo> three{record("a", Card::kCardDownloaded, 100, 100),
                                              record("b", Card::kCardNotDownloaded),
                                              record("c", Card::kCardWaiting)};
    dialog->onExtendedCards(three);
    processDeletions();
    const std::vector<ResourceCardWidget *> cards = dialog->extendedCards();
    ASSERT_EQ(cards.size(), 3u);
    const QList<QHBoxLayout *> rows = rowsOf(cards);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->count(), 2);
    ASSERT_EQ(rows[1]->count(), 3) << "the lone card, a 258 px gap and a stretch";
    EXPECT_EQ(rows[1]->itemAt(0)->widget(), cards[2]);
    EXPECT_EQ(rows[1]->itemAt(1)->spacerItem()->sizeHint().width(), 258);
    EXPECT_TRUE(rows[1]->itemAt(2)->spacerItem()->expandingDirections() & Qt::Horizontal);

    // The same keys in the same order: the same widgets take the new records.
    std::vector<ResourceCardInfo> again = three;
    again[1].action = Card::kCardWaiting;
    dialog->onExtendedCards(again);
    processDeletions();
    EXPECT_EQ(dialog->extendedCards(), cards);
    EXPECT_EQ(cards[1]->code(), 3);

    // Another order rebuilds the section.
    QPointer<ResourceCardWidget> first = cards[0];
    dialog->onExtendedCards({three[1], three[0]});
    processDeletions();
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(dialog->extendedCards().size(), 2u);
    EXPECT_EQ(dialog->extendedCards()[0]->key(), "b");
    EXPECT_EQ(rowsOf(dialog->extendedCards()).size(), 1);
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(
        "<span style='color:#000000;'>1</span><span style='color:#757575;'>/2</span>"))
        << "one of two present: " << texts.join(" | ").toStdString();
}

TEST_F(ResourceManagerDialogTest, ApplyFollowsPendingChoicesAndTheSpaceAndWritesBeforeClosing)
{
    freeBytes(150 * kMB);
    ASSERT_TRUE(QDir(gameRoot.path()).mkpath("LocalData")); // the patcher's folder
    open();
    ResourceManagerDialogViewModel *model = dialog->viewModel();
    model->buildPackageStates(
        {{"pkg", "基础资源", 0, true}, {"x", "外观", 1, false}, {"y", "剧情", 1, false}},
        {{"pkg", 0}, {"x", 100 * kMB}, {"y", 100 * kMB}}, {}, {});
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    ASSERT_EQ(dialog->extendedCards().size(), 2u);
    EXPECT_TRUE(dialog->diskLabel()->text().contains("#2d7048"));

    buttonOf(dialog->extendedCards()[0])->click(); // download x: 50 MB left
    EXPECT_TRUE(dialog->applyButton()->isEnabled());
    EXPECT_EQ(dialog->extendedCards()[0]->code(), 3);
    EXPECT_EQ(
        dialog->resourcesLabel()->text(),
        "<span style='color:#3c3c3c;'>当前资源：</span><span style='color:#8c5823;'>0.1</span>"
        "<span style='color:#757575;'>/0.2G</span>");

    buttonOf(dialog->extendedCards()[1])->click(); // and y: 50 MB missing
    EXPECT_FALSE(dialog->applyButton()->isEnabled()) << "not enough space";
    EXPECT_EQ(dialog->diskLabel()->text(),
              "<span style='color:#3c3c3c;'>磁盘剩余空间：</span><span "
              "style='color:#994242;'>0.1G（空间不足）</span>");
    EXPECT_TRUE(saveShot(dialog, QStringLiteral("ResourceManager-too-little-space")));

    buttonOf(dialog->extendedCards()[1])->click(); // cancel y again
    ASSERT_TRUE(dialog->applyButton()->isEnabled());
    dialog->applyButton()->click();
    processDeletions();
    EXPECT_TRUE(dialog.isNull()) << "Apply closes the dialog";
    QFile conf(QDir(gameRoot.path()).filePath("LocalData/patch_conf.json"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        conf.readAll(),
        R"({"deleting_list":[],"downloading_list":[],"pkg_name_list":["pkg"],"waiting_list":["x"]})");
}

TEST_F(ResourceManagerDialogTest, AFailedWriteKeepsTheDialogOpenWithTheChoicePending)
{
    // A folder where the file belongs: the write fails, also for root.
    ASSERT_TRUE(QDir(gameRoot.path()).mkpath("LocalData/patch_conf.json"));
    open();
    dialog->viewModel()->buildPackageStates({{"pkg", "", 0, true}, {"x", "", 1, false}}, {}, {},
                                            {});
    buttonOf(dialog->extendedCards()[0])->click();
    ASSERT_TRUE(dialog->applyButton()->isEnabled());
    dialog->applyButton()->click();
    processDeletions();
    ASSERT_FALSE(dialog.isNull()) << "nothing was applied";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->applyButton()->isEnabled()) << "the player can try again";
    EXPECT_EQ(dialog->extendedCards()[0]->code(), 3);
}

TEST_F(ResourceManagerDialogTest, TheBackButtonAsksOnlyWithPendingChoices)
{
    open();
    dialog->viewModel()->buildPackageStates({{"pkg", "", 0, true}, {"x", "", 1, false}}, {}, {},
                                            {});
    // A pending choice: the question; Cancel keeps the dialog with the choice.
    buttonOf(dialog->extendedCards()[0])->click();
    QStringList asked;
    {
        ModalAnswers answers({[&](QDialog *box) {
            auto *question = qobject_cast<ResourceDeleteConfirmDialog *>(box);
            ASSERT_NE(question, nullptr);
            asked << question->text();
            question->cancelButton()->click();
        }});
        dialog->closeButton()->click();
        EXPECT_EQ(answers.left(), 0u);
    }
    processDeletions();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(asked, QStringList{"退出将不应用本次的操作，是否确认退出？"});
    EXPECT_TRUE(dialog->viewModel()->hasUnsavedChanges());
    EXPECT_TRUE(dialog->isVisible());

    // Confirming closes without writing.
    {
        ModalAnswers answers({[](QDialog *box) {
            static_cast<ResourceDeleteConfirmDialog *>(box)->confirmButton()->click();
        }});
        dialog->closeButton()->click();
    }
    processDeletions();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(QFile::exists(QDir(gameRoot.path()).filePath("LocalData/patch_conf.json")));

    // Nothing pending: it closes at once.
    open();
    dialog->closeButton()->click();
    processDeletions();
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(ResourceManagerDialogTest, DiskManagementOpensTheGameMenuAndCloses)
{
    open();
    QSignalSpy menu(ModelProvider::getModel<MyGamesModel>().get(),
                    &MyGamesModel::sigT559AnimateMenuClick);
    dialog->diskButton()->click();
    processDeletions();
    EXPECT_EQ(menu.count(), 1);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(ResourceManagerDialogTest, EveryCardCodeInTheGallery)
{
    open();
    dialog->onCoreCards({record("pkg", Card::kCardRequired, 2 * 1024 * kMB, 2 * 1024 * kMB, true),
                         record("region", Card::kCardDownloaded, 700 * kMB, 700 * kMB)});
    dialog->onExtendedCards({record("pending", Card::kCardPendingDelete, 300 * kMB),
                             record("none", Card::kCardNotDownloaded, 1536 * kMB),
                             record("waiting", Card::kCardWaiting, 300 * kMB, 300 * kMB),
                             record("fetching", Card::kCardDownloading, 1000 * kMB, 420 * kMB)});
    dialog->onOverview(2 * 1024 * kMB, 6 * 1024 * kMB, 40 * 1024 * kMB, false);
    EXPECT_TRUE(saveShot(dialog, QStringLiteral("ResourceManager-every-card")));
}

TEST(ResourceCardWidgetTest, SizesAndPercentages)
{
    struct Row
    {
        std::int64_t size;
        const char *text;
    };
    const Row rows[]
        = {{1073741823, "1024MB"}, {1073741824, "1.0GB"}, {0, "0MB"}, {1610612736, "1.5GB"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        ResourceCardWidget card;
        card.setData(record("k", Card::kCardNotDownloaded, row.size));
        QStringList texts;
        for (const QLabel *label : card.findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(row.text)) << texts.join(" | ").toStdString();
    }
    ResourceCardWidget card;
    card.setData(record("k", Card::kCardDownloading, 1000, 250));
    EXPECT_FLOAT_EQ(card.percent(), 25.0f);
    card.setData(record("k", Card::kCardDownloading, 0, 250));
    EXPECT_FLOAT_EQ(card.percent(), 0.0f);
}

TEST(ResourceCardWidgetTest, EachCodeShowsItsLookAndOffersItsChoice)
{
    struct Row
    {
        Card code;
        bool required;
        bool button;
        const char *status;
        int choice; // 0: none
    };
    const Row rows[] = {
        {Card::kCardRequired, true, false, "", 0},
        {Card::kCardPendingDelete, false, true, "", 3},
        {Card::kCardNotDownloaded, false, true, "", 3},
        {Card::kCardWaiting, false, true, "等待下载", 2},
        {Card::kCardDownloading, false, true, "50%", 2},
        {Card::kCardDownloaded, false, true, "", 2},
        {Card::kCardDownloaded, true, false, "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.code));
        SCOPED_TRACE(row.required);
        ResourceCardWidget card;
        card.setData(record("k", row.code, 1000, 500, row.required));
        card.show();
        QPushButton *button = buttonOf(&card);
        EXPECT_EQ(button->isVisible(), row.button);
        QString status;
        for (const QLabel *label : card.findChildren<QLabel *>())
            if (label->isVisible() && label->alignment() & Qt::AlignRight)
                status = label->text();
        EXPECT_EQ(status, row.status);
        QSignalSpy choices(&card, &ResourceCardWidget::sigNextActionState);
        if (row.button)
            button->click();
        ASSERT_EQ(choices.count(), row.choice ? 1 : 0);
        if (row.choice) {
            EXPECT_EQ(choices[0][0].toString(), "k");
            EXPECT_EQ(choices[0][1].toInt(), row.choice);
        }
    }
}

TEST(ResourceCardWidgetTest, TheProgressFillAndTheRequiredCorner)
{
    ResourceCardWidget card;
    card.setData(record("k", Card::kCardDownloading, 1000, 0));
    card.show();
    const auto *panel = card.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).first();
    const auto *line = [&]() -> QWidget * {
        for (QWidget *child : card.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->width() == 2)
                return child;
        return nullptr;
    }();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(panel->styleSheet().contains("stop:0.0000 rgba(255,255,255,120), stop:0.0040"));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->x(), 0);

    card.setProgress(4, 99.8f);
    EXPECT_TRUE(panel->styleSheet().contains("stop:0.9980 rgba(255,255,255,120), stop:1.0000"));
    EXPECT_EQ(line->x(), 257);
    QStringList texts;
    for (const QLabel *label : card.findChildren<QLabel *>())
        if (label->isVisible())
            texts << label->text();
    EXPECT_TRUE(texts.contains("99%"));

    // A required package: badge always, the corner only once complete.
    const auto *corner = [&]() -> QLabel * {
        for (QLabel *label : card.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (label->size() == QSize(48, 48))
                return label;
        return nullptr;
    }();
    ASSERT_NE(corner, nullptr);
    card.setData(record("pkg", Card::kCardRequired, 1000, 1000, true));
    EXPECT_TRUE(corner->isVisible());
    EXPECT_FALSE(line->isVisible());
    card.setProgress(0, 50.0f);
    EXPECT_FALSE(corner->isVisible());
    const auto badge = card.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(badge.begin(), badge.end(), [](const QLabel *label) {
        return label->isVisible() && label->text() == "必下资源";
    }));
}

TEST_F(ResourceManagerDialogTest, TheQuestionBoxAnswersAndMovesOnlyByALeftDrag)
{
    ResourceDeleteConfirmDialog box(QStringLiteral("退出将不应用本次的操作，是否确认退出？"),
                                    showMainWindow());
    box.show();
    EXPECT_EQ(box.size(), QSize(590, 170));
    EXPECT_TRUE(saveShot(&box, QStringLiteral("ResourceDeleteConfirmDialog")));
    const QPoint start = box.pos();
    QTest::mousePress(&box, Qt::RightButton, {}, QPoint(30, 30));
    QMouseEvent rightMove(QEvent::MouseMove, QPointF(80, 60), box.mapToGlobal(QPoint(80, 60)),
                          Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(&box, &rightMove);
    QTest::mouseRelease(&box, Qt::RightButton, {}, QPoint(80, 60));
    EXPECT_EQ(box.pos(), start);

    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(30, 30));
    QMouseEvent leftMove(QEvent::MouseMove, QPointF(80, 60), box.mapToGlobal(QPoint(80, 60)),
                         Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &leftMove);
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_EQ(box.pos(), start + QPoint(50, 30));

    box.confirmButton()->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    box.show();
    box.cancelButton()->click();
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

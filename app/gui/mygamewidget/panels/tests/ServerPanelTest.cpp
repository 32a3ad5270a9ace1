// The Driftwing title's server panel over the local server's list and a real bin/logic.ini: the
// zone tree, the stored server marked and written back, zone clicks, the line kept as stored,
// the tree's margin beside a scroll bar, the name-only view and the history link.
#include "PanelsTest.h"

#include "ServerItemWidget.h"
#include "ServerPanel.h"

#include "AppEnvironment.h"
#include "DevServer.h"
#include "LinkRecorder.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "ServiceSettings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <map>

namespace {

// Checks a panel from two sides: what its widgets show and what it leaves in bin/logic.ini. SetUp
// installs the title and points its service host at the local server, so both are in place before
// a panel is built. Tests that depend on stored values write them first, then build the panel;
// filledPanel also waits for the list, after which rowAt can reach rows by position. The helpers
// open the settings file anew for each access, so they keep no values between steps.
class ServerPanelTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        m_folder = installDriftwing();
        ServiceSettings::setValue(QStringLiteral("service/driftwing/host"),
                                  QStringLiteral("127.0.0.1:%1").arg(server->httpPort()));
    }

    void writeLogic(const std::map<QString, QVariant> &values)
    {
        // Merges into the file: keys not in the map keep their values. The object's destructor
        // flushes, so the values are on disk before a caller builds its panel.
        QSettings file(logicPath(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            file.setValue(key, value);
    }

    QVariant logic(const QString &key) const
    {
        // A missing key yields an invalid QVariant, which toInt() turns into 0; no test here
        // expects 0, so a key that was not written fails the comparison.
        return QSettings(logicPath(), QSettings::IniFormat).value(key);
    }

    QString logicPath() const { return m_folder + QStringLiteral("/bin/logic.ini"); }

    // A panel whose tree holds the local server's list.
    std::unique_ptr<ServerPanel> filledPanel()
    {
        // The spy has to exist before the panel, and wait() counts only signals emitted after it
        // starts, so the list must arrive through the event loop.
        QSignalSpy arrived(games().get(), &MyGamesModel::sigServerInfo);
        auto panel = std::make_unique<ServerPanel>(getMainWindow());
        EXPECT_TRUE(arrived.wait(kWaitMs));
        return panel;
    }

    static ItemWidget *rowAt(ServerPanel &panel, int zone, int server)
    {
        // Both arguments are positions in the tree, not ids, and the zone must exist:
        // topLevelItem() returns null past the end.
        return qobject_cast<ItemWidget *>(
            panel.tree()->itemWidget(panel.tree()->topLevelItem(zone)->child(server), 0));
    }

private:
    QString m_folder;
};

TEST_F(ServerPanelTest, RecordsOfOneZoneShareItsItemInListOrder)
{
    const auto panel = filledPanel();
    QTreeWidget *tree = panel->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // Qt reserves item types below 1000 for itself; zone 1, the first in the list, carries 1001.
    EXPECT_EQ(tree->topLevelItem(0)->type(), 1001);
    QTreeWidgetItem *west = tree->topLevelItem(1);
    EXPECT_EQ(west->text(0), QStringLiteral("西方大区"));
    ASSERT_EQ(west->childCount(), 2);
    EXPECT_EQ(west->child(0)->type(), 1201);
    EXPECT_EQ(west->child(1)->type(), 1202);
    EXPECT_EQ(rowAt(*panel, 1, 1)->textLabel()->text(),
              ItemWidget::stateText(QStringLiteral("西方二服"), QStringLiteral("2")));
}

TEST_F(ServerPanelTest, TheStoredServerIsMarkedAndWrittenAgainElseTheFirstServer)
{
    struct Case
    {
        const char *name;
        int loginMode;
        int zone;
        int server;
        int zoneIndex;
        int writtenZone;
        int writtenServer;
    };
    // The pair 3/12 counts only in login mode 1, where it selects the zone at index 2. In mode 0
    // it is passed over, and 1/101 replaces it in the file. With 3/99 the zone exists but the
    // server does not, and the choice falls to the very first zone, not to the first server of
    // zone 3.
    const Case cases[] = {
        {"login mode 1, stored server present", 1, 3, 12, 2, 3, 12},
        {"login mode 0", 0, 3, 12, 0, 1, 101},
        {"a stored server not in the list", 1, 3, 99, 0, 1, 101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All three keys are set again on each pass because the previous panel wrote its own zone
        // and server into the same file.
        writeLogic({{"loginmode", c.loginMode}, {"zone", c.zone}, {"server", c.server}});
        const auto panel = filledPanel();
        QTreeWidgetItem *zone = panel->tree()->topLevelItem(c.zoneIndex);
        EXPECT_TRUE(zone->isExpanded());
        EXPECT_EQ(panel->tree()->currentItem(), zone->child(0));
        EXPECT_TRUE(rowAt(*panel, c.zoneIndex, 0)->isChecked());
        EXPECT_EQ(panel->selectedLabel()->text(), rowAt(*panel, c.zoneIndex, 0)->name());
        EXPECT_EQ(logic(QStringLiteral("zone")).toInt(), c.writtenZone);
        EXPECT_EQ(logic(QStringLiteral("server")).toInt(), c.writtenServer);
    }
}

TEST_F(ServerPanelTest, AZoneClickOnlyTogglesIt)
{
    const auto panel = filledPanel();
    QTreeWidgetItem *south = panel->tree()->topLevelItem(2);
    ASSERT_FALSE(south->isExpanded());
    // Emitting the signal by hand leaves the current item alone, so this step covers the toggle
    // without a selection change.
    emit panel->tree()->itemClicked(south, 0);
    EXPECT_TRUE(south->isExpanded());
    // Even as the current item a zone must not take over the choice: the row of server 101 stays
    // checked and the file keeps its id.
    panel->tree()->setCurrentItem(south);
    EXPECT_TRUE(rowAt(*panel, 0, 0)->isChecked());
    EXPECT_EQ(logic(QStringLiteral("server")).toInt(), 101);
    emit panel->tree()->itemClicked(south, 0);
    EXPECT_FALSE(south->isExpanded());

    panel->tree()->setCurrentItem(south->child(0));
    EXPECT_FALSE(rowAt(*panel, 0, 0)->isChecked());
    EXPECT_TRUE(rowAt(*panel, 2, 0)->isChecked());
    EXPECT_EQ(logic(QStringLiteral("zone")).toInt(), 3);
    EXPECT_EQ(logic(QStringLiteral("server")).toInt(), 12);
}

TEST_F(ServerPanelTest, TheStoredLineIsShownWithoutWritingItAndTogglesWriteTheirValues)
{
    struct Case
    {
        const char *name;
        QVariant stored; // invalid: no key
        int checkedId;
        int lineAfterBuild;
    };
    const Case cases[] = {
        {"no line: automatic, written once", QVariant(), 0, 2},
        {"education", 3, 3, 3},
        {"telecom", 1, 1, 1},
        {"netcom's 2 shows as automatic", 2, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the line that the previous pass left; the temporary QSettings is destroyed at the
        // end of the statement, so the removal is written before the panel reads the file.
        QSettings(logicPath(), QSettings::IniFormat).remove(QStringLiteral("line"));
        if (c.stored.isValid())
            writeLogic({{"line", c.stored}});
        ServerPanel panel(getMainWindow());
        EXPECT_EQ(panel.lineGroup()->checkedId(), c.checkedId);
        EXPECT_EQ(logic(QStringLiteral("line")).toInt(), c.lineAfterBuild);
    }
    ServerPanel panel(getMainWindow());
    // The map iterates by ascending key, so the clicks go 0, 1, 2, 3. Buttons 0 and 2 both write
    // 2, which is why a stored 2 cannot tell them apart.
    for (const auto &[id, written] : std::map<int, int>{{1, 1}, {2, 2}, {3, 3}, {0, 2}}) {
        panel.lineGroup()->button(id)->click();
        EXPECT_EQ(logic(QStringLiteral("line")).toInt(), written) << "button " << id;
    }
}

TEST_F(ServerPanelTest, TheTreeLosesItsRightMarginBesideAScrollBar)
{
    const auto panel = filledPanel();
    EXPECT_EQ(panel->treeLayout()->contentsMargins(), QMargins(8, 6, 8, 6));
    // Setting the range directly stands for a list too long for the tree, with no need to fill it;
    // 0 to 0 below means nothing to scroll.
    panel->tree()->verticalScrollBar()->setRange(0, 40);
    EXPECT_EQ(panel->treeLayout()->contentsMargins(), QMargins(8, 6, 0, 6));
    panel->tree()->verticalScrollBar()->setRange(0, 0);
    EXPECT_EQ(panel->treeLayout()->contentsMargins(), QMargins(8, 6, 8, 6));
}

TEST_F(ServerPanelTest, TheCheckButtonSwapsTheTreeAndTheChosenName)
{
    const auto panel = filledPanel();
    panel->move(40, 40);
    // isVisible() is false for any child of a hidden parent, so the checks after the clicks need
    // the panel shown.
    panel->show();
    panel->adjustSize();
    EXPECT_TRUE(saveShot(panel.get(), QStringLiteral("server-panel")));
    panel->checkButton()->click();
    EXPECT_FALSE(panel->treeContainer()->isVisible());
    EXPECT_TRUE(panel->selectedLabel()->isVisible());
    EXPECT_EQ(panel->selectedLabel()->text(), QStringLiteral("东方服务器"));
    panel->checkButton()->click();
    EXPECT_TRUE(panel->treeContainer()->isVisible());
    EXPECT_FALSE(panel->selectedLabel()->isVisible());
}

TEST_F(ServerPanelTest, WithoutAListTheTreeStaysEmptyAndOnlyTheLineIsWritten)
{
    ServiceSettings::setValue(QStringLiteral("service/driftwing/host"),
                              QStringLiteral("host.invalid"));
    QSignalSpy arrived(games().get(), &MyGamesModel::sigServerInfo);
    bool answered = false;
    // No list signal will come to wait for, so a request with its own callback tells when the
    // failed lookup is over; the .invalid domain never resolves.
    games()->getDriftwingServerInfo(43, [&](ModelResult) { answered = true; });
    ServerPanel panel(getMainWindow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived.count(), 0);
    EXPECT_EQ(panel.tree()->topLevelItemCount(), 0);
    // The comparison is exact: a zone or server key written without a list would fail it.
    EXPECT_EQ(QSettings(logicPath(), QSettings::IniFormat).allKeys(), QStringList{"line"});
}

TEST_F(ServerPanelTest, TheHistoryLinkOpensTheConfiguredPage)
{
    LinkRecorder links;
    ServerPanel panel(getMainWindow());
    panel.historyButton()->click();
    ASSERT_EQ(links.urls().size(), 1);
    EXPECT_EQ(links.urls().at(0),
              QUrl(QString::fromStdString(AppEnvironment::instance().driftwingHistoryUrl())));
    // Pins the path itself, since the check above takes its expected value from the same
    // configuration the button uses.
    EXPECT_EQ(links.urls().at(0).path(), QStringLiteral("/news/2010/6/3/5742_216686.html"));
}

} // namespace

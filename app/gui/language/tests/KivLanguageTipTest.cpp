/*
 * Runs the real tip over a real main window. The first test answers the dialog by its buttons and
 * records the signals of the shared MiscModel in their order; the second builds the tip in two
 * languages and reads back its title and buttons. Both take the window that the fixture shows
 * before each test.
 */
#include "KivLanguageTip.h"

#include "ControlStyle.h"
#include "DialogTest.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "SaveShot.h"
#include "SettingsStore.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class KivLanguageTipTest : public DialogTest
{
protected:
    void SetUp() override { window = showMainWindow(); }
    // Runs after a failed assertion as well, so a language chosen by a row does not carry over
    // into the next test.
    void TearDown() override { useLanguage(QStringLiteral("en")); }

    MainWindow *window = nullptr;
};

TEST_F(KivLanguageTipTest, RestartEmitsBothSignalsInOrderCancelNeither)
{
    KivLanguageTip tip(window);
    const std::shared_ptr<MiscModel> misc = ModelProvider::getModel<MiscModel>();
    QStringList order;
    // The tip is the context object of both connections, so they end with it and the shared model
    // keeps no link to this test's local list.
    QObject::connect(misc.get(), &MiscModel::sigBeforeRestart, &tip,
                     [&] { order << QStringLiteral("before"); });
    QObject::connect(misc.get(), &MiscModel::sigRestart, &tip,
                     [&](const QString &params, int code) {
                         order << QStringLiteral("restart '%1' %2").arg(params).arg(code);
                     });
    settings::SettingsStore store;
    store.setValue(QStringLiteral("setting/i18n"), QStringLiteral("de"));

    struct Row
    {
        const char *name;
        const char *button;
        int result;
        QStringList emitted;
    };
    // Each button is pressed twice on the same tip, because one tip is shown again with exec for
    // every switch. A second "restart" that emitted its signals twice would fail here.
    const Row rows[] = {
        {"cancel", "cancel", QDialog::Rejected, {}},
        {"cancel again", "cancel", QDialog::Rejected, {}},
        {"restart", "reboot-now", QDialog::Accepted, {"before", "restart '' 773"}},
        {"restart again", "reboot-now", QDialog::Accepted, {"before", "restart '' 773"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        order.clear();
        // Prepared before exec, which does not return until the dialog has been closed.
        ModalAnswers answers({ModalAnswers::press(row.button)});
        EXPECT_EQ(tip.exec(), row.result);
        EXPECT_EQ(order, row.emitted);
        EXPECT_EQ(store.value(QStringLiteral("setting/i18n")).toString(), QStringLiteral("de"))
            << "the tip leaves the store as its opener left it";
    }
}

TEST_F(KivLanguageTipTest, TitleAndButtonsInEachLanguage)
{
    struct Row
    {
        const char *language;
        const char *title;
        QStringList buttons;
    };
    const Row rows[] = {
        {"en", "Switch Language", {"Restart", "Cancel"}},
        {"zh_Hans", "切换语言", {"重启", "取消"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.language);
        // The language has to be set before the tip is built, since the tip's constructor reads
        // its texts once.
        useLanguage(row.language);
        KivLanguageTip tip(window);
        tip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
        EXPECT_TRUE(tip.findChild<QLabel *>() != nullptr);
        QStringList labels;
        // The title is looked for among all labels of the tip, so the test does not depend on
        // which label shows it.
        for (const QLabel *label : tip.findChildren<QLabel *>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(row.title)))
            << labels.join('|').toStdString();
        QStringList buttons;
        for (const QPushButton *button : rowButtons(&tip))
            buttons << button->text();
        // The list comparison fixes the order of the buttons as well as their texts.
        EXPECT_EQ(buttons, row.buttons);
        saveShot(&tip, QStringLiteral("language-tip-%1").arg(row.language));
        tip.close();
    }
}

} // namespace

// The message and tip dialogs and the confirmation floats: titles, bodies and buttons with their
// roles, the redirect link, the "do-not-show-again" box, self-deletion, the update float's
// withdrawal and the sign-out tip's buttons with its usage event.
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DevServer.h"
#include "ServedDialogTest.h"
#include "FloatConfirmTips.h"
#include "LinkRecorder.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "ModalAnswers.h"
#include "OuterAccountTip.h"
#include "IpcModel.h"
#include "KivLottieLabel.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "SaveShot.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QStackedLayout>
#include <QTextEdit>
#include <QUrlQuery>

#include <VarskBase/VarskStub.h>

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// One expected button of a dialog or float. Its place in a row's list is also its place in what
// rowButtons() returns, so the tests match the two index by index.
struct Button
{
    QString label;
    int style;
    int result; // 1 accepts, 0 rejects
};

// The title and body a dialog or float shows, whichever base it has.
QString titleOf(const QWidget *widget)
{
    // A widget without a label of this object name gives an empty string, so the caller's
    // comparison fails instead of the lookup crashing.
    const auto *title = widget->findChild<QLabel *>(QStringLiteral("dialogTitleLabel"));
    return title ? title->text() : QString();
}

// Takes the text from the dialog base when the cast succeeds, else treats the widget as a float
// text base. That second cast is unchecked, so pass nothing but widgets of these two families.
QString bodyOf(const QWidget *widget)
{
    if (const auto *dialog = qobject_cast<const TextDialogBase *>(widget))
        return dialog->text();
    return static_cast<const FloatTextBase *>(widget)->textEdit()->toPlainText();
}

// A dialog button carries its style index; a float's is told by its sheet.
int styleOf(const QPushButton *button, bool dialogButton)
{
    if (dialogButton)
        return button->property("buttonStyle").toInt();
    // Builds a stock button of each style from 0 to 5 and returns the first whose sheet equals the
    // button's. With no match the result is -1, which no expected row uses, so the comparison
    // fails.
    for (int style = 0; style <= 5; ++style) {
        const std::unique_ptr<KivBasePushButton> stock(createStyledPushButton(style, 14, 1));
        if (stock->styleSheet() == button->styleSheet())
            return style;
    }
    return -1;
}

// Calls `onLine` with the text of every line logged while it lives, on the logging thread.
class LineHook
{
public:
    // The previous default logger is saved in the initialiser list, before the body replaces it;
    // the destructor needs it to put things back. While the hook lives, lines sent to the default
    // logger go to the sink and not to the previous logger.
    explicit LineHook(std::function<void(const std::string &)> onLine)
        : m_previous(spdlog::default_logger())
    {
        auto logger
            = std::make_shared<spdlog::logger>("hook", std::make_shared<Sink>(std::move(onLine)));
        // A new spdlog logger starts at info level; without this, debug and trace lines would be
        // dropped before they reach the sink.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(std::move(logger));
    }
    // Whatever the callback captures by reference has to outlive the hook, so declare the hook
    // after those objects.
    ~LineHook() { spdlog::set_default_logger(m_previous); }
    // A copy would restore the saved logger a second time, possibly while the other hook is still
    // meant to be in place.
    LineHook(const LineHook &) = delete;
    LineHook &operator=(const LineHook &) = delete;

private:
    // No lock: the sink keeps no state, and what `onLine` does may log again.
    class Sink : public spdlog::sinks::base_sink<spdlog::details::null_mutex>
    {
    public:
        explicit Sink(std::function<void(const std::string &)> onLine)
            : m_onLine(std::move(onLine))
        {}

    protected:
        // Hands over the bare message, without the time or level a pattern would add, so a
        // callback can compare whole lines for equality. The payload is a view with no terminating
        // zero, hence the pointer and length.
        void sink_it_(const spdlog::details::log_msg &msg) override
        {
            m_onLine(std::string(msg.payload.data(), msg.payload.size()));
        }
        void flush_() override {}

    private:
        std::function<void(const std::string &)> m_onLine;
    };

    std::shared_ptr<spdlog::logger> m_previous;
};

// Starts the server with the web API service once per suite. OuterAccountTipTest inherits the
// static set-up, so GoogleTest runs it for that suite as well.
class SimpleDialogsTest : public ServedDialogTest
{
public:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

protected:
};


} // namespace

// Goes through the table once per button rather than once per row, because a press closes the
// widget: a row with two buttons builds two widgets and presses a different one in each.
TEST_F(SimpleDialogsTest, TitlesBodiesAndButtonsWithTheirRoles)
{
    MainWindow *main = showMainWindow();
    struct Row
    {
        const char *name;
        // A factory rather than a widget, since each pass of the inner loop needs a fresh one.
        std::function<QWidget *()> make;
        QString title;
        QString body;
        std::vector<Button> buttons;
    };
    const QString tr = kivTr("dialog_title_tips");
    const Row rows[] = {
        {"CPUWarningDialog", [main] { return new CPUWarningDialog("check failed", "https://example.org/cpu", main); },
         tr, "check failed", {{kivTr("click-to-redirect"), 2, 0}, {kivTr("go-on"), 0, 1}}},
        {"GeneralDialog", [main] { return new GeneralDialog("Title", "Body", "No", "Yes", main); },
         "Title", "Body", {{"Yes", 2, 1}, {"No", 0, 0}}},
        {"SystemTipsDialog", [main] { return new SystemTipsDialog(main); }, tr,
         kivTr("check_system_limit_tip"), {{kivTr("cancel"), 1, 0}, {kivTr("continue-download"), 0, 1}}},
        {"UpdatePlatformDialog", [main] { return new UpdatePlatformDialog(main); },
         kivTr("zorvan-update-tips"), kivTr("game-must-check-update"), {{kivTr("go-to-update"), 1, 1}}},
        {"KivUpgradeDownloadingTip", [main] { return new KivUpgradeDownloadingTip(main); },
         kivTr("dialog_title_downloading_tips"), kivTr("upgrade_downloading_tips"), {{kivTr("ok"), 1, 1}}},
        {"KivUpgradeNoSpaceTip", [main] { return new KivUpgradeNoSpaceTip("12 MB", main); },
         kivTr("dialog_title_nospace_tips"), kivTr("upgrade_nospace_tips"), {{kivTr("ok"), 1, 1}}},
        {"ConfirmB4DeleteFriendDialog", [main] { return new ConfirmB4DeleteFriendDialog(main); },
         kivTr("remove-friend"), kivTr("remove-friend-content"),
         {{kivTr("remove-friend-ok"), 1, 1}, {kivTr("cancel"), 0, 0}}},
        {"KivSignOutTip", [main] { return new KivSignOutTip(main); }, kivTr("signout-tips-title"),
         kivTr("signout-tips-des"), {{kivTr("quit"), 1, 1}, {kivTr("cancel"), 0, 0}}},
        {"UpdatePlatformFloatDialog", [main] { return new UpdatePlatformFloatDialog(3, main); },
         kivTr("zorvan-update-tips"), kivTr("game-must-check-update"), {{kivTr("go-to-update"), 1, 1}}},
    };
    // Declared before the loop because pressing the first row's redirect button opens its address.
    LinkRecorder links;
    for (const Row &row : rows) {
        for (size_t pressed = 0; pressed < row.buttons.size(); ++pressed) {
            SCOPED_TRACE(QString("%1, button %2").arg(row.name).arg(pressed).toStdString());
            // The pointer turns null should the widget delete itself, which keeps the delete at
            // the end of the pass valid in either case.
            QPointer<QWidget> widget = row.make();
            auto *dialog = qobject_cast<QDialog *>(widget);
            auto *floatWidget = qobject_cast<KivFloatWidget *>(widget);
            // Exactly one of the two casts is expected to succeed; which one decides how the
            // widget is opened, how its styles are read and which signals are watched.
            ASSERT_TRUE(dialog || floatWidget);
            dialog ? dialog->open() : floatWidget->open();
            EXPECT_TRUE(widget->isVisible());
            EXPECT_EQ(titleOf(widget), row.title);
            EXPECT_EQ(bodyOf(widget), row.body);
            // The widget looks the same on each pass, so one picture per row is enough.
            if (pressed == 0) {
                EXPECT_TRUE(saveShot(widget, QString::fromLatin1(row.name)));
            }
            const QList<QPushButton *> buttons = rowButtons(widget);
            // Has to stop the test on a mismatch, as the loop and the presses below index both
            // lists with the same number.
            ASSERT_EQ(buttons.size(), int(row.buttons.size()));
            for (size_t i = 0; i < row.buttons.size(); ++i) {
                EXPECT_EQ(buttons[i]->text(), row.buttons[i].label) << i;
                EXPECT_EQ(styleOf(buttons[i], dialog != nullptr), row.buttons[i].style) << i;
            }
            if (dialog) {
                // A dialog reports its outcome as the argument of a single finished signal, so the
                // expected 1 or 0 is compared with that argument.
                QSignalSpy finished(dialog, &QDialog::finished);
                buttons[pressed]->click();
                ASSERT_EQ(finished.count(), 1);
                EXPECT_EQ(finished.at(0).at(0).toInt(), row.buttons[pressed].result);
            } else {
                // A float has two separate signals instead of a result code. For a result of 1 the
                // counts must be 1 accepted and 0 rejected; for 0 they are the other way round.
                QSignalSpy accepted(floatWidget, &KivFloatWidget::accepted);
                QSignalSpy rejected(floatWidget, &KivFloatWidget::rejected);
                buttons[pressed]->click();
                EXPECT_EQ(accepted.count(), row.buttons[pressed].result);
                EXPECT_EQ(rejected.count(), 1 - row.buttons[pressed].result);
                EXPECT_FALSE(widget->isVisible());
            }
            // Deletes at once instead of waiting for the event loop, so no widget of this pass is
            // left on the main window for the next. A deferred deletion still pending is dropped
            // by Qt with the object.
            delete widget.data();
        }
    }
}

TEST_F(SimpleDialogsTest, GeneralDialogWithoutCancelHasOneButtonAndGoesAfterClosing)
{
    MainWindow *main = showMainWindow();
    // The empty cancel text is what leaves the dialog with a single button, so the confirm button
    // moves to index 0.
    QPointer<GeneralDialog> dialog = new GeneralDialog("Title", "Body", QString(), "OK", main);
    dialog->open();
    ASSERT_EQ(rowButtons(dialog).size(), 1);
    rowButtons(dialog).at(0)->click();
    // The click returns before the dialog is gone; the wait lets the event loop run until the
    // guarded pointer becomes null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));

    // Deletion must follow a rejection too, not just the confirm button.
    QPointer<GeneralDialog> rejected = new GeneralDialog("Title", "Body", "No", "Yes", main);
    rejected->open();
    rejected->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rejected.isNull(); }));
}

TEST_F(SimpleDialogsTest, TheUpdateTipsAreGoneAfterClosing)
{
    MainWindow *main = showMainWindow();
    QPointer<QDialog> downloading = new KivUpgradeDownloadingTip(main);
    QPointer<KivUpgradeNoSpaceTip> noSpace = new KivUpgradeNoSpaceTip("12 MB", main);
    EXPECT_EQ(noSpace->requiredText(), QStringLiteral("12 MB"));
    // The required size can be read from the tip but does not appear in the body it shows.
    EXPECT_FALSE(noSpace->text().contains(QStringLiteral("12 MB")));
    downloading->open();
    noSpace->open();
    // One tip is accepted and the other rejected, so both ways of closing are seen to end in
    // deletion.
    downloading->accept();
    noSpace->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloading.isNull() && noSpace.isNull(); }));
}

TEST_F(SimpleDialogsTest, TheRedirectButtonOpensOnlyWebAddressesAndRejects)
{
    MainWindow *main = showMainWindow();
    struct Row
    {
        const char *url;
        bool opens;
    };
    // A web address is opened, while a local file and a custom scheme are not; the dialog closes
    // the same way in all three cases.
    for (const Row &row : {Row{"https://example.org/cpu", true}, Row{"file:///etc/passwd", false},
                           Row{"zorva://start", false}}) {
        SCOPED_TRACE(row.url);
        // A new recorder for each address, so the list compared below holds nothing from the row
        // before.
        LinkRecorder links;
        CPUWarningDialog dialog("text", QString::fromLatin1(row.url), main);
        dialog.open();
        rowButtons(&dialog).at(0)->click();
        // The redirect button rejects even when the address was opened: following the link does
        // not count as choosing to go on.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(links.urls(), row.opens ? QList<QUrl>{QUrl(row.url)} : QList<QUrl>{});
    }
}

TEST_F(SimpleDialogsTest, DoNotShowAgainReportsEveryToggle)
{
    MainWindow *main = showMainWindow();
    CPUWarningDialog dialog("text", "https://example.org", main);
    QSignalSpy checked(&dialog, &CPUWarningDialog::checked);
    dialog.open();
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("doNotShowAgain"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), kivTr("do-not-show-again"));
    // Two clicks tick and then untick the box, so the signal must carry true first and false
    // second.
    box->click();
    box->click();
    ASSERT_EQ(checked.count(), 2);
    EXPECT_TRUE(checked.at(0).at(0).toBool());
    EXPECT_FALSE(checked.at(1).at(0).toBool());
}

TEST_F(SimpleDialogsTest, TheUpdateFloatWithdrawsWhenThePlayerLeavesItsGame)
{
    MainWindow *main = showMainWindow();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // The tip is built for game 3: a switch to 3 or to the game scene leaves it open, while a
    // switch to 4, to the store scene or a sign-out rejects it.
    constexpr int kGame = 3;
    struct Row
    {
        const char *name;
        std::function<void()> emitIt;
        bool withdraws;
    };
    const Row rows[] = {
        {"its own game", [&] { emit games->sigSwitchGame(kGame); }, false},
        {"its own game pushed", [&] { emit games->sigSwitchGameFromPush(kGame); }, false},
        {"the game scene", [&] { emit games->sigSwitchScene(ui::SceneTypeGame); }, false},
        {"the game scene by action", [&] { emit games->sigSwitchSceneFromAction(ui::SceneTypeGame); }, false},
        {"another game", [&] { emit games->sigSwitchGame(4); }, true},
        {"another pushed game", [&] { emit games->sigSwitchGameFromPush(4); }, true},
        {"the store scene", [&] { emit games->sigSwitchScene(ui::SceneTypeStore); }, true},
        {"the store scene by action", [&] { emit games->sigSwitchSceneFromAction(ui::SceneTypeStore); }, true},
        {"sign-out", [&] { emit session->sigUserDidLogout(); }, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, as a tip withdrawn by one signal could not show what the next
        // one does.
        UpdatePlatformFloatDialog tip(kGame, main);
        QSignalSpy rejected(&tip, &KivFloatWidget::rejected);
        tip.open();
        // Nothing waits between the emit and the checks, so the tip has to react inside the signal
        // call itself.
        row.emitIt();
        EXPECT_EQ(rejected.count(), row.withdraws ? 1 : 0);
        EXPECT_EQ(tip.isVisible(), !row.withdraws);
    }
}

TEST_F(SimpleDialogsTest, RemovingAFriendIsAcknowledgedOnlyByItsConfirmButton)
{
    MainWindow *main = showMainWindow();
    ConfirmB4DeleteFriendDialog confirm(main);
    QSignalSpy ack(&confirm, &ConfirmB4DeleteFriendDialog::sigDelAck);
    // One dialog is opened three times and the confirm button comes last. The acknowledgement
    // count is never reset, so the final 1 also shows that the close and cancel buttons raised
    // none.
    for (const char *button : {"closeButton", "cancel", "confirm"}) {
        SCOPED_TRACE(button);
        confirm.open();
        // The close button lies outside the button row and is found by its object name; in the
        // row, confirm is at index 0 and cancel at index 1.
        if (QLatin1String(button) == QLatin1String("closeButton"))
            confirm.findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        else
            rowButtons(&confirm).at(QLatin1String(button) == QLatin1String("confirm") ? 0 : 1)->click();
        EXPECT_FALSE(confirm.isVisible());
    }
    EXPECT_EQ(ack.count(), 1);
}

TEST_F(SimpleDialogsTest, TheSignOutTipSignsOutOnlyOnConfirm)
{
    // The records hold this case's calls and events only.
    varskStubReset();
    server->clear();
    MainWindow *main = showMainWindow();
    ModelProvider::getModel<VarskModel>();
    // The bridge's start must be on record before the test scripts the log-out answer and presses
    // buttons.
    ASSERT_TRUE(QTest::qWaitFor([] { return varskStubCalls().contains(QStringLiteral("init")); }));
    varskStubScript(R"({"results": {"logout": [0]}})");
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    // Stays empty until the answer arrives and then holds success or failure, so the wait also
    // ends on a failed request and the assertion after it tells the two apart.
    std::optional<bool> configured;
    behavior->requestConfig([&](ModelResult result, auto) { configured = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return configured.has_value(); }, 30000));
    ASSERT_TRUE(*configured) << "the analytics service's configuration";

    // Usage events reach the sink in the order they are raised: a marker raised the moment the
    // bridge begins the sign-out tells which came first.
    const LineHook hook([&](const std::string &line) {
        // The whole line has to match; a change to the bridge's log text would leave the marker
        // out and the event list below one short.
        if (line == "Varsk: logout begin")
            behavior->reportEvent("sign-out-begun");
    });

    KivSignOutTip tip(main);
    QSignalSpy accepted(&tip, &KivFloatWidget::accepted);
    QSignalSpy rejected(&tip, &KivFloatWidget::rejected);
    tip.open();
    tip.findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(accepted.count(), 0) << "no sign-out";
    EXPECT_EQ(rejected.count(), 1);
    tip.open();
    rowButtons(&tip).at(1)->click();
    EXPECT_FALSE(varskStubCalls().contains(QStringLiteral("logout"))) << "neither close nor cancel";
    // A second marker, raised after both refusals. Since the expected list has nothing between the
    // first page view and this event, neither the close button nor cancel may raise a usage event.
    behavior->reportEvent("cancelled");

    tip.open();
    rowButtons(&tip).at(0)->click();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(varskStubCalls().count(QStringLiteral("logout")), 1);
    // The sign-out clears the user's data at the SDK once it has finished.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            // Searches from the position of the log-out call, so an earlier call of the same name
            // does not count. With the calls init, logout, extendFunc the result is 2; when there
            // is none it is -1 and the wait goes on.
            const QStringList calls = varskStubCalls();
            return calls.indexOf(QStringLiteral("extendFunc"), calls.indexOf(QStringLiteral("logout")))
                   > 0;
        },
        30000))
        << varskStubCalls().join(',').toStdString();

    // Reads the event name from the body of each request to the events address, in the order the
    // server lists them. It is called again on each poll, since events arrive in the background.
    const auto eventNames = [&] {
        QStringList names;
        for (const DevServer::Request &request : server->requestsTo("/sdk/events"))
            names << QJsonDocument::fromJson(request.body).object().value("event").toString();
        return names;
    };
    // The main window's first show records the page it shows.
    const QStringList expected{"clientUiView", "cancelled", "sign-out-begun", "logout_click"};
    // Waits for at least four events rather than exactly four, so a surplus ends the wait as well;
    // the exact comparison that follows then reports it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return eventNames().size() >= expected.size(); }, 30000));
    EXPECT_EQ(eventNames(), expected);
}

TEST_F(SimpleDialogsTest, GalleryInChinese)
{
    MainWindow *main = showMainWindow();
    // Switched before the dialogs are built, so that their texts are taken from the Chinese
    // catalogue.
    useLanguage(QStringLiteral("zh_Hans"));
    {
        CPUWarningDialog cpu("CPU", "https://example.org", main);
        cpu.open();
        // Compared with a literal and not with kivTr(), which would also agree with itself if the
        // language had not changed.
        EXPECT_EQ(rowButtons(&cpu).at(0)->text(), QString::fromUtf8("点击跳转"));
        EXPECT_TRUE(saveShot(&cpu, QStringLiteral("CPUWarningDialog_zh_Hans")));
        SystemTipsDialog system(main);
        system.open();
        EXPECT_TRUE(saveShot(&system, QStringLiteral("SystemTipsDialog_zh_Hans")));
        KivSignOutTip tip(main);
        tip.open();
        EXPECT_TRUE(saveShot(&tip, QStringLiteral("KivSignOutTip_zh_Hans")));
    }
    // The language outlives this test, so it must be put back for the ones after it. The checks
    // above are all EXPECT and not ASSERT, because an ASSERT would return early and skip this
    // line.
    useLanguage(QStringLiteral("en"));
}

TEST_F(SimpleDialogsTest, TheGameConfirmationsWithTheirButtonsAndResults)
{
    MainWindow *main = showMainWindow();
    struct Action
    {
        const char *name;
        ModalAnswers::Answer answer; // for the dialogs; the floats take `button`
        int button;                  // -1: the close button
        int result;                  // dialogs: exec's result; floats: 1 accepted, 0 rejected
    };
    struct Row
    {
        const char *name;
        std::function<QWidget *()> make;
        QString title;
        QString body;
        // Expected buttons in row order, checked on each pass whichever action closed the widget.
        std::vector<Button> buttons;
        std::vector<Action> actions;
    };
    // Sends the key to the dialog itself, covering the way out that uses no button.
    const ModalAnswers::Answer escape = [](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    const QString ssdText = kivTr("game-install-restriction-on-ssd-disk-kr");
    // The SSD dialog turns the usual meaning round: "yes" ends with 0 and "no" with 1. Closing it
    // or pressing Escape gives 0, the same as "yes". The rows for floats leave the answer empty,
    // since they are clicked directly.
    const Row rows[] = {
        {"KivUninstallDialog", [main] { return new KivUninstallDialog(main); },
         kivTr("sure-to-uninstall-{}"), kivTr("will-delete-this-game-from-you-system"),
         {{kivTr("uninstall"), 2, 1}, {kivTr("cancel"), 0, 0}},
         {{"uninstall", ModalAnswers::press("uninstall"), 0, 1},
          {"cancel", ModalAnswers::press("cancel"), 1, 0}}},
        {"SSDMessageDialog", [main, ssdText] { return new SSDMessageDialog(ssdText, main); },
         kivTr("dialog_title_tips"), ssdText, {{kivTr("yes"), 2, 0}, {kivTr("no"), 0, 1}},
         {{"yes", ModalAnswers::press("yes"), 0, 0},
          {"no", ModalAnswers::press("no"), 1, 1},
          {"close", ModalAnswers::closeButton(), -1, 0},
          {"Escape", escape, -1, 0}}},
        {"HideGameTip", [main] { return new HideGameTip(main); }, kivTr("hide-game-title"),
         kivTr("hide-game-content"), {{kivTr("hide"), 1, 1}, {kivTr("cancel"), 0, 0}},
         {{"hide", {}, 0, 1}, {"cancel", {}, 1, 0}, {"close", {}, -1, 0}}},
        {"TrialEndTip", [main] { return new TrialEndTip(main); },
         kivTr("free-trial-has-been-ended"), kivTr("trail-end-content"),
         {{kivTr("buy-game"), 1, 1}, {kivTr("cancel"), 0, 0}},
         {{"buy-game", {}, 0, 1}, {"cancel", {}, 1, 0}, {"close", {}, -1, 0}}},
    };
    for (const Row &row : rows) {
        for (const Action &action : row.actions) {
            SCOPED_TRACE(QString("%1, %2").arg(row.name, action.name).toStdString());
            QPointer<QWidget> widget = row.make();
            // Looks for the title among all the labels, whatever their object names.
            const auto labels = widget->findChildren<QLabel *>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                    [&](const QLabel *l) { return l->text() == row.title; }));
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (dialog) {
                // The cast is unchecked: a dialog added to this table must derive from
                // TextDialogBase.
                EXPECT_EQ(static_cast<TextDialogBase *>(dialog)->text(), row.body);
                // Must be in place before exec(), which does not return until something closes the
                // dialog.
                ModalAnswers answers({action.answer});
                EXPECT_EQ(dialog->exec(), action.result);
            } else {
                auto *floatWidget = static_cast<KivFloatWidget *>(widget.data());
                floatWidget->open();
                EXPECT_EQ(bodyOf(widget), row.body);
                if (action.button == 0) {
                    EXPECT_TRUE(saveShot(widget, QString::fromLatin1(row.name)));
                }
                QSignalSpy accepted(floatWidget, &KivFloatWidget::accepted);
                QSignalSpy rejected(floatWidget, &KivFloatWidget::rejected);
                // An index past the end of the row yields a null pointer from value() instead of
                // an invalid access, and the assertion below catches it.
                QPushButton *button = action.button < 0
                    ? widget->findChild<QPushButton *>(QStringLiteral("closeButton"))
                    : rowButtons(widget).value(action.button);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
                EXPECT_EQ(accepted.count(), action.result);
                EXPECT_EQ(rejected.count(), 1 - action.result);
                EXPECT_FALSE(widget->isVisible());
            }
            // Closing may have deleted the widget, so its buttons are compared only if it is still
            // there.
            if (!widget.isNull()) {
                if (dialog) {
                    // exec() has returned and the dialog is hidden by now; it is shown again for
                    // the picture and the button check.
                    dialog->open();
                    if (action.button == 0) {
                        EXPECT_TRUE(saveShot(widget, QString::fromLatin1(row.name)));
                    }
                }
                const QList<QPushButton *> buttons = rowButtons(widget);
                ASSERT_EQ(buttons.size(), int(row.buttons.size()));
                for (size_t i = 0; i < row.buttons.size(); ++i) {
                    EXPECT_EQ(buttons[i]->text(), row.buttons[i].label) << i;
                    EXPECT_EQ(styleOf(buttons[i], dialog != nullptr), row.buttons[i].style) << i;
                }
            }
            delete widget.data();
        }
    }
}

namespace {

// Gives each test a shown main window, a session with a fresh log-in state and a tip that is still
// closed. Tests play the browser's part by emitting the session's answer signal with that state.
class OuterAccountTipTest : public SimpleDialogsTest
{
protected:
    static constexpr char kLogin[] = "/app/v1/login";

    void SetUp() override
    {
        // Drops requests recorded by earlier tests, so that loginRequests() counts from zero.
        server->clear();
        main = showMainWindow();
        session = ModelProvider::getModel<UserSessionModel>();
        bool fetched = false;
        // Without this request the session would have no state for an answer to match. The
        // callback ignores the outcome; the check for a non-empty state below is what detects a
        // failure.
        session->getLoginState("/", [&](ModelResult, UserSession::UserState::Res) { fetched = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fetched; }, 30000));
        state = QString::fromStdString(session->loginState());
        ASSERT_FALSE(state.isEmpty());
        tip = std::make_unique<OuterAccountTip>(main);
    }

    // The tip is a child of the main window but is owned here. Releasing it while the window still
    // exists prevents a second deletion by the parent.
    void TearDown() override { tip.reset(); }

    // Asks the server for a code, for the tests in which the sign-in is meant to get through;
    // where the reply is scripted, a made-up code will do.
    QString issueCode()
    {
        return server->command({{"cmd", "webapi.login_code"}}).value("code").toString();
    }

    static int loginRequests() { return server->requestsTo(kLogin).size(); }

    // Returns true at once if the tip was never opened, so a test has to open it and emit the
    // answer first.
    bool waitClosed()
    {
        return QTest::qWaitFor([&] { return tip->isHidden(); }, 30000);
    }

    // Builds a reply with HTTP status 200 even for a refusal: the API tells its errors by the code
    // inside the JSON body, such as 1000 in the refusal test.
    static DevServer::Reply apiBody(const QByteArray &body)
    {
        return {200, {{"Content-Type", "application/json"}}, body, false, {}};
    }

    MainWindow *main = nullptr;
    std::shared_ptr<UserSessionModel> session;
    QString state;
    std::unique_ptr<OuterAccountTip> tip;
};

} // namespace

TEST_F(OuterAccountTipTest, AnAnswerWhileHiddenStartsNoSignIn)
{
    // State and code are both valid, so the closed tip is the sole reason for doing nothing.
    emit session->sigOuterLoginAck(state, issueCode());
    QCoreApplication::processEvents();
    EXPECT_EQ(loginRequests(), 0);
    EXPECT_EQ(tip->pageStack()->currentIndex(), 0);
}

TEST_F(OuterAccountTipTest, TheMatchingAnswerWaitsThenSignsInAndCloses)
{
    tip->open();
    EXPECT_TRUE(saveShot(tip.get(), QStringLiteral("OuterAccountTip-prompt")));
    const QString code = issueCode();
    emit session->sigOuterLoginAck(state, code);
    // Index 0 is the prompt page and 1 the waiting page. The switch happens during the emit,
    // before the server can have answered.
    EXPECT_EQ(tip->pageStack()->currentIndex(), 1);
    EXPECT_FALSE(tip->waitingAnimation()->isStopped());
    EXPECT_TRUE(saveShot(tip.get(), QStringLiteral("OuterAccountTip-waiting")));
    ASSERT_TRUE(waitClosed());
    ASSERT_EQ(loginRequests(), 1);
    const DevServer::Request request = server->requestsTo(kLogin).value(0);
    const QUrlQuery query(QString::fromUtf8(request.query));
    EXPECT_EQ(query.queryItemValue("code"), code);
    EXPECT_EQ(query.queryItemValue("state"), state);
    EXPECT_EQ(query.queryItemValue("login_type"), "0");
    EXPECT_EQ(query.queryItemValue("create_guest_confirm_code"), "0");
    EXPECT_TRUE(session->isLogin());
    // Closing also resets the tip, so the next opening starts on the prompt page with the
    // animation stopped.
    EXPECT_EQ(tip->pageStack()->currentIndex(), 0);
    EXPECT_TRUE(tip->waitingAnimation()->isStopped());
}

TEST_F(OuterAccountTipTest, ARefusalIsReportedOnceAndAnyOtherFailureJustCloses)
{
    struct Row
    {
        const char *name;
        DevServer::Reply reply;
        int failures;
    };
    // A refusal carries the server's message to the failure signal, while a broken connection
    // gives no signal at all. In both cases the tip must close and return to the prompt page.
    const Row rows[] = {
        {"refused", apiBody(R"({"code": 1000, "msg": "account frozen", "data": null})"), 1},
        {"unreachable", {200, {}, {}, true, {}}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy failed(session.get(), &UserSessionModel::sigLoginFailed);
        server->script("GET", kLogin, row.reply);
        tip->open();
        // Both rounds use the same state, so a failed attempt must not use it up: if the second
        // answer were ignored, the tip would stay open and the wait would run out.
        emit session->sigOuterLoginAck(state, QStringLiteral("code-1"));
        ASSERT_TRUE(waitClosed());
        ASSERT_EQ(failed.count(), row.failures);
        if (row.failures) {
            EXPECT_EQ(failed[0][0].toString(), "account frozen");
        }
        EXPECT_EQ(tip->pageStack()->currentIndex(), 0);
    }
}

TEST_F(OuterAccountTipTest, AnAnswerWithoutThisSignInsStateIsIgnored)
{
    tip->open();
    // The empty state matters as much as the foreign one, since a link can simply leave it out.
    for (const QString &other : {QString(), QStringLiteral("state-of-another-page")}) {
        SCOPED_TRACE(other.toStdString());
        LogCapture log;
        emit session->sigOuterLoginAck(other, QStringLiteral("secret-code"));
        QCoreApplication::processEvents();
        EXPECT_EQ(loginRequests(), 0);
        // A stray answer must not close the tip either, or any page could end a sign-in the player
        // is still completing in the browser.
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->pageStack()->currentIndex(), 0);
        // Each ignored answer leaves exactly one warning; the capture is created anew in each
        // round, so the count does not add up.
        EXPECT_EQ(log.lines(spdlog::level::warn).size(), 1u) << log.text();
        EXPECT_FALSE(log.contains("secret-code")) << "the code is never logged";
    }
}

TEST_F(OuterAccountTipTest, ALateAnswerAfterClosingOnlyClosesAgain)
{
    tip->open();
    // The server holds this reply under the given name until release() is called, which lets the
    // test close the tip while the request is under way.
    server->script("GET", kLogin, {200, {}, {}, false, QStringLiteral("late-login")});
    emit session->sigOuterLoginAck(state, issueCode());
    // Closing before the request has reached the server would test a different case, so the test
    // waits until the reply is held.
    ASSERT_TRUE(server->waitHeld(QStringLiteral("late-login")));
    QSignalSpy rejected(tip.get(), &KivFloatWidget::rejected);
    // Each page has its own close button; index 1 is the one on the waiting page, which is showing
    // now.
    QTest::mouseClick(tip->findChildren<QPushButton *>(QStringLiteral("closeButton")).at(1),
                      Qt::LeftButton);
    EXPECT_TRUE(tip->isHidden());
    EXPECT_EQ(tip->pageStack()->currentIndex(), 0);
    EXPECT_TRUE(tip->waitingAnimation()->isStopped());
    server->release(QStringLiteral("late-login"));
    // The first rejection comes from the close button and the second from the late answer, which
    // finishes the tip again. That second finish must leave it hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rejected.count() == 2; }, 30000));
    EXPECT_TRUE(tip->isHidden());
}

TEST_F(OuterAccountTipTest, CancelAndPassiveLogoutRejectWithoutResettingThePage)
{
    // Unlike the close button, these two ways reject the tip and leave the page as it was.
    const std::function<void()> ways[] = {
        [this] { rowButtons(tip.get()).at(0)->click(); },
        [this] { emit session->sigPassiveLogout(); },
    };
    for (const auto &way : ways) {
        tip->open();
        // Shows the waiting page directly, with no request under way, so the single rejection
        // counted below can come only from the way being tried.
        tip->showWaiting();
        QSignalSpy rejected(tip.get(), &KivFloatWidget::rejected);
        way();
        EXPECT_EQ(rejected.count(), 1);
        EXPECT_TRUE(tip->isHidden());
        EXPECT_EQ(tip->pageStack()->currentIndex(), 1);
        // Puts the prompt page back by hand for the next round. It rejects once more, after this
        // round's count has been checked.
        tip->finish();
    }
}

TEST_F(OuterAccountTipTest, ASchemeCommandWithStateAndCodeReachesTheTip)
{
    tip->open();
    const QString code = issueCode();
    // The two-argument arg() fills both places in one pass; chained calls would search the
    // inserted state for place markers too.
    const QString command = QStringLiteral("zorvagames://login?state=%1&code=%2").arg(state, code);
    // Enters where a scheme link does, so the parsing of state and code and the hand-over to the
    // session are covered along with the tip.
    ModelProvider::getModel<IpcModel>()->parseWebScheme("", command.toStdString());
    EXPECT_EQ(tip->pageStack()->currentIndex(), 1);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(loginRequests(), 1);
    EXPECT_TRUE(session->isLogin());
}

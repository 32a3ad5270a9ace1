// The start-up network error page: the retry's look-up of the platform's host (a real look-up of
// "localhost"), the countdown after a failure, the local FAQ link and the feedback button.
#include "KivUpgradeError.h"

#include "AppEnvironment.h"
#include "DialogTest.h"
#include "ControlStyle.h"
#include "svgbutton/KivBasePushButton.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "SaveShot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// It answers online at each call, so the state handed to the page does not vary with the network
// of the machine that runs the tests.
class StaticOnline : public OnlineState
{
public:
    bool isOnline() const override { return true; }
};

// The page takes this function's address, not an object. Each call makes a new StaticOnline and
// hands its ownership to the caller.
std::unique_ptr<OnlineState> staticOnline()
{
    return std::make_unique<StaticOnline>();
}

// The user's copy of the data file, which the cases that look hosts up write.
QString userDataFile()
{
    // usePageHost writes this path and TearDown removes it, so both must take it from here or a
    // case would leave its hosts behind for the next one.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + "/ZorvaGames/environments.json";
}

// The environment file of this test's process, with the web pages on `pageHost`, read anew.
void usePageHost(const QString &pageHost)
{
    // QFile::open creates a file but not its folder, so the folder has to exist first. The ASSERT
    // macros return from the enclosing function, which is why this one returns void.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userDataFile()).path()));
    QFile shipped(QCoreApplication::applicationDirPath() + "/environments.json");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QJsonObject data = QJsonDocument::fromJson(shipped.readAll()).object();
    // The shipped data is the starting point and just "webPages" is replaced, so the other
    // environments keep their values. Both "live" and "qa" get the same host, so the two entries
    // cannot disagree.
    QJsonObject environments = data.value("environments").toObject();
    environments["webPages"] = QJsonObject{{"live", pageHost}, {"qa", pageHost}};
    // value() and toObject() gave a copy, so the changed object must be put back or the file would
    // be written with the old hosts.
    data["environments"] = environments;
    QFile file(userDataFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(data).toJson());
    // Closing flushes the buffered text to disk, which must happen before the reload.
    file.close();
    AppEnvironment::reload();
}

class UpgradeErrorTest : public DialogTest
{
protected:
    void SetUp() override
    {
        // environment() returns a reference to hooks shared by all pages, so a copy is kept before
        // a case replaces any of them.
        saved = KivUpgradeError::environment();
        page = std::make_unique<KivUpgradeError>(nullptr, &staticOnline);
        page->show();
    }
    void TearDown() override
    {
        // The page goes first, while the hooks it may use are still in place. Then the hooks
        // return to their saved state, and the data file is removed before the reload so that the
        // next case does not read it. For a case that wrote no file the removal fails, and the
        // result is ignored.
        page.reset();
        KivUpgradeError::environment() = saved;
        QFile::remove(userDataFile());
        AppEnvironment::reload();
    }

    // Replaces the look-up with one that notes the host and reports HostNotFound before it
    // returns, so a case can check the page right after the click without running the event loop.
    // The hook captures the fixture, so it must not outlive it; TearDown puts the saved hooks
    // back.
    void failLookups()
    {
        KivUpgradeError::environment().lookupHost
            = [this](const QString &host, std::function<void(const QHostInfo &)> done) {
                  lookedUp.append(host);
                  QHostInfo info;
                  info.setError(QHostInfo::HostNotFound);
                  done(info);
              };
    }

    KivUpgradeError::Environment saved;
    std::unique_ptr<KivUpgradeError> page;
    // The hosts given to the failing look-up, in call order and with repeats kept.
    QStringList lookedUp;
};

// The parameter is the page host written to the environment file, with or without a port.
class UpgradeErrorLookupTest : public UpgradeErrorTest,
                               public ::testing::WithParamInterface<const char *>
{
};

} // namespace

TEST_P(UpgradeErrorLookupTest, AResolvedHostClosesThePageOnce)
{
    usePageHost(QString::fromLatin1(GetParam()));
    QSignalSpy closes(page.get(), &KivUpgradeError::sigCloseUpgradeDialog);
    LogCapture log;
    page->onRetryAction();
    // The look-up is not replaced here and answers through the event loop, which wait() runs for
    // up to 20 seconds. wait() counts just the signals that arrive while it runs, so the spy is
    // set up before the retry starts.
    ASSERT_TRUE(closes.wait(20000)) << log.text();
    EXPECT_EQ(closes.count(), 1);
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(log.contains("Retry: online now"));
    EXPECT_FALSE(page->countdownTimer().isActive());
}

INSTANTIATE_TEST_SUITE_P(BaseAddresses, UpgradeErrorLookupTest,
                         ::testing::Values("localhost", "localhost:18443"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "localhost:18443" cannot serve as one. Index 0 gives "Host" and any
                             // other index "HostAndPort"; a third value would need a name of its
                             // own, as names must be unique.
                             return std::string(info.index == 0 ? "Host" : "HostAndPort");
                         });

TEST_F(UpgradeErrorTest, AFailedLookupCountsDownTenSecondsThenOffersTheRetryAgain)
{
    usePageHost(QStringLiteral("localhost:18443"));
    failLookups();
    QSignalSpy closes(page.get(), &KivUpgradeError::sigCloseUpgradeDialog);
    LogCapture log;
    page->retryButton()->click();
    // The port is cut off before the look-up: "localhost:18443" is asked for as "localhost", once.
    EXPECT_EQ(lookedUp, QStringList{QStringLiteral("localhost")});
    EXPECT_TRUE(log.contains("Retry: offline"));
    EXPECT_EQ(closes.count(), 0);
    EXPECT_TRUE(page->isVisible());
    // Index 1 of the button area is the countdown and index 0 the retry button.
    EXPECT_EQ(page->buttonArea()->currentIndex(), 1);
    EXPECT_TRUE(page->countdownTimer().isActive());
    EXPECT_EQ(page->countdownLabel()->text(), QStringLiteral("Retry (10s)"));

    // The ticks are called by hand, and no event loop runs meanwhile, so the real timer cannot add
    // one. Nine calls take the label from 9s to 1s; the tenth, after the loop, ends the countdown.
    for (int left = 9; left >= 1; --left) {
        page->onTimout();
        EXPECT_EQ(page->countdownLabel()->text(), QStringLiteral("Retry (%1s)").arg(left));
        EXPECT_EQ(page->buttonArea()->currentIndex(), 1);
    }
    page->onTimout();
    EXPECT_EQ(page->buttonArea()->currentIndex(), 0);
    EXPECT_EQ(page->countdown(), 0);
    EXPECT_FALSE(page->countdownTimer().isActive());
    // The label is already back at 10s, ready for the next failure.
    EXPECT_EQ(page->countdownLabel()->text(), QStringLiteral("Retry (10s)"));
}

TEST_F(UpgradeErrorTest, TheFaqLinkOpensOneWindowForTheLocalPage)
{
    // An empty index.html is enough, because the window hook below never loads it.
    QTemporaryDir programDir;
    ASSERT_TRUE(QDir(programDir.path()).mkpath("faq"));
    QFile faq(programDir.filePath("faq/index.html"));
    ASSERT_TRUE(faq.open(QIODevice::WriteOnly));
    faq.close();
    QStringList calls;
    KivUpgradeError::Environment &hooks = KivUpgradeError::environment();
    // The hooks capture this case's locals by reference, so they are valid just while it runs.
    hooks.applicationDir = [&] { return programDir.path(); };
    hooks.setUpWebRuntime = [&] { calls << QStringLiteral("runtime"); };
    hooks.createFaqWindow = [&](const QString &url, QWidget *) -> QWidget * {
        calls << url;
        auto *window = new QWidget;
        // Like the real FAQ window, this one deletes itself when closed, which the end of the case
        // relies on.
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    };

    // The tips' link is the one the page answers.
    EXPECT_TRUE(page->tipsLabel()->text().contains(QLatin1String("href=\"local://faq\"")));
    // The link has to match exactly: a longer name, a web address, a file address and an empty
    // link are all ignored, before even the web runtime is set up.
    for (const char *other : {"local://faq2", "https://127.0.0.1/faq", "file:///etc/passwd", ""})
        page->onFaqLinkClicked(QString::fromLatin1(other));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(page->faqWindow(), nullptr);

    page->onFaqLinkClicked(QStringLiteral("local://faq"));
    const QString address = QUrl::fromLocalFile(programDir.filePath("faq/index.html")).toString();
    // The order matters: the runtime is set up before the window is created, and the window gets
    // the page as a file URL.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("runtime"), address}));
    QPointer<QWidget> window = page->faqWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // A hidden window still exists, so the next click shows the same one again and the list of
    // calls stays at two.
    window->hide();
    page->onFaqLinkClicked(QStringLiteral("local://faq"));
    EXPECT_EQ(page->faqWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(calls.size(), 2);

    // Closed, the window is forgotten and the next click opens a new one.
    window->close();
    // Deletion on close is posted as an event, and no event loop runs here, so it is delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->faqWindow(), nullptr);
    page->onFaqLinkClicked(QStringLiteral("local://faq"));
    // Each opened window adds two calls, the runtime and the address, so the second one brings the
    // list to four.
    EXPECT_EQ(calls.size(), 4);
    // The second window has no parent and is not closed, so the case deletes it itself.
    delete page->faqWindow();
}

TEST_F(UpgradeErrorTest, AMissingFaqFileOpensNothingAndWarnsTwice)
{
    QTemporaryDir programDir;
    int windows = 0;
    KivUpgradeError::Environment &hooks = KivUpgradeError::environment();
    // The folder exists but holds no faq/index.html. The window hook counts its calls to show that
    // it is not reached.
    hooks.applicationDir = [&] { return programDir.path(); };
    hooks.createFaqWindow = [&](const QString &, QWidget *) -> QWidget * {
        ++windows;
        return nullptr;
    };
    LogCapture log;
    page->onFaqLinkClicked(QStringLiteral("local://faq"));
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(page->faqWindow(), nullptr);
    const auto warnings = log.lines(spdlog::level::warn);
    // The size is asserted, not just expected, because the lines below index into the list. The
    // first warning names the path that was tried, the second reports the failed click.
    ASSERT_EQ(warnings.size(), 2u) << log.text();
    EXPECT_EQ(warnings[0].text,
              "FAQ index not found: " + programDir.filePath("faq/index.html").toStdString());
    EXPECT_EQ(warnings[1].text, "Failed to locate FAQ page");
}

TEST_F(UpgradeErrorTest, FeedbackAsksTheLibraryAndTheCloseButtonOnlyHides)
{
    // The spy watches the model instance that ModelProvider hands out, which is where the page's
    // request has to arrive.
    const auto games = ModelProvider::getModel<MyGamesModel>();
    QSignalSpy feedback(games.get(), &MyGamesModel::sigFeedback);
    QSignalSpy closes(page.get(), &KivUpgradeError::sigCloseUpgradeDialog);
    page->feedbackButton()->click();
    EXPECT_EQ(feedback.count(), 1);
    EXPECT_TRUE(page->isVisible());

    page->closeButton()->click();
    EXPECT_FALSE(page->isVisible());
    // Closing by hand hides the page without sigCloseUpgradeDialog, unlike a retry that succeeds.
    EXPECT_EQ(closes.count(), 0);
    EXPECT_EQ(feedback.count(), 1);
}

TEST_F(UpgradeErrorTest, Gallery)
{
    for (const char *language : {"en", "zh_Hans"}) {
        useLanguage(QString::fromLatin1(language));
        KivUpgradeError ready(nullptr, &staticOnline);
        ready.showDialog();
        EXPECT_TRUE(saveShot(&ready, QStringLiteral("KivUpgradeError_ready_%1").arg(language)));
        // The look-up fails at once and starts the countdown at 10s, so the two ticks below leave
        // 8s in the saved picture.
        failLookups();
        ready.onRetryAction();
        ready.onTimout();
        ready.onTimout();
        EXPECT_TRUE(
            saveShot(&ready, QStringLiteral("KivUpgradeError_countdown_%1").arg(language)));
    }
    // Leaves the language at English for the cases that run after this one.
    useLanguage(QStringLiteral("en"));
}

/*
 * Gives each test case a model registry and, on request, a real main window filled with test
 * parts, plus helpers that find and click dialog buttons. The suite set-up loads resources, style
 * sheet and texts once per process, while models and window belong to the case. The registry
 * answers a model id with the case's double if there is one and otherwise with the client's model.
 * At the end closeClient takes things down from the window to the models.
 */
#include "DialogTest.h"

#include "AppModels.h"
#include "Catalogue.h"
#include "ControlStyle.h"
#include "DialogResources.h"
#include "Installed.h"
#include "KivToast.h"
#include "MainWindow.h"
#include "MainWindowParts.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {

// A checked page, so that the dimming of floats and fitted dialogs shows in the pictures. It
// follows the library's scene switches, as the central scene window does.
class PatternedPage : public MainWindowCentral
{
public:
    explicit PatternedPage(QWidget *parent)
        : MainWindowCentral(parent)
    {
        // With this page as the context object, the connection ends when the page is destroyed.
        connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigSwitchScene, this,
                [this](ui::SceneType scene) { m_gameScene = scene == ui::SceneTypeGame; });
    }
    bool isGameScene() const override { return m_gameScene; }
    void focusToolBar() override {}

private:
    // Stays false until the model first announces a game scene.
    bool m_gameScene = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        constexpr int kCell = 40;
        for (int y = 0; y < height(); y += kCell) {
            for (int x = 0; x < width(); x += kCell) {
                // Adding x and y makes neighbouring cells alternate both ways: (0,0) gives 0 and
                // is dark, (40,0) and (0,40) give 1 and are light, (40,40) gives 2 and is dark
                // again.
                const bool dark = ((x + y) / kCell) % 2 == 0;
                painter.fillRect(x, y, kCell, kCell,
                                 dark ? QColor(38, 70, 110) : QColor(200, 170, 60));
            }
        }
    }
};

// The patterned page in the central cell and the test's logo panel; nothing else.
class PatternedParts : public MainWindowParts
{
public:
    explicit PatternedParts(DialogTest::LogoPanelFactory logoPanel)
        : m_logoPanel(std::move(logoPanel))
    {
    }
    std::shared_ptr<MainWindowModel> makeViewModel(MainWindowViewModelDelegate &) override
    {
        return nullptr;
    }
    MainWindowCentral *makeCentralWindow(QWidget *parent) override
    {
        return new PatternedPage(parent);
    }
    QWidget *makeFriendsSidebar(QWidget *) override { return nullptr; }
    QWidget *makeLogoPanel(MainWindow *window) override
    {
        // An empty factory means no panel; calling an empty std::function would throw.
        return m_logoPanel ? m_logoPanel(window) : nullptr;
    }
    QSystemTrayIcon *makeTrayIcon(MainWindow *) override { return nullptr; }
    QWidget *makePushDialog() override { return nullptr; }

private:
    DialogTest::LogoPanelFactory m_logoPanel;
};

// Owns the one translator in use. The application keeps only a plain pointer to it, so it has to
// live here for as long as it is installed.
std::unique_ptr<QTranslator> &translator()
{
    static std::unique_ptr<QTranslator> current;
    return current;
}

} // namespace

void DialogTest::SetUpTestSuite()
{
    // The static initialiser runs once however many suites call this, so a later suite also keeps
    // the language that an earlier one chose.
    static const bool done = [] {
        initControlResources();
        initDialogResources();
        initCatalogueResources();
        qApp->setStyleSheet(appStyleSheet());
        useLanguage(QStringLiteral("en"));
        return true;
    }();
    Q_UNUSED(done)
}

void DialogTest::useLanguage(const QString &language)
{
    // Takes the old translator out before the assignment below destroys it.
    if (translator())
        QCoreApplication::removeTranslator(translator().get());
    translator() = std::make_unique<QTranslator>();
    // A failed load installs nothing, and since the old translator is already gone, texts then
    // show as untranslated keys.
    if (translator()->load(QStringLiteral(":/translate/%1.qm").arg(language)))
        QCoreApplication::installTranslator(translator().get());
}

QList<QPushButton *> DialogTest::rowButtons(const QWidget *dialog)
{
    QList<QPushButton *> buttons;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        const QString name = button->objectName();
        if (name != QLatin1String("closeButton") && name != QLatin1String("backButton"))
            buttons << button;
    }
    // findChildren follows the object tree, not the screen, so the buttons are sorted by their
    // global x. Positions mean something only once the dialog has been laid out.
    std::sort(buttons.begin(), buttons.end(), [](const QPushButton *a, const QPushButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

QPushButton *DialogTest::openDialogButton(const char *textKey)
{
    // Translated at call time, so the search follows the language that useLanguage set last.
    const QString text = kivTr(textKey);
    // allWidgets has no defined order: if two open dialogs carry the same button text, either
    // one's button may come back.
    for (QWidget *widget : QApplication::allWidgets()) {
        const auto *dialog = qobject_cast<QDialog *>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == text && button->isVisible())
                return button;
        }
    }
    return nullptr;
}

bool DialogTest::pressDialogButton(const char *textKey)
{
    QPushButton *button = openDialogButton(textKey);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// m_doubles is declared before registry and so is filled first; the factory lambda reads it
// through this whenever the registry asks for a model.
DialogTest::DialogTest(std::map<int, std::shared_ptr<Model>> doubles)
    : m_doubles(std::move(doubles))
    , registry([this](int id) {
        const auto found = m_doubles.find(id);
        return found != m_doubles.end() ? found->second : createAppModel(id);
    })
{}

DialogTest::~DialogTest()
{
    closeClient();
}

void DialogTest::signInWithCode(const QString &code)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // The reply arrives through the event loop, so the wait below has to keep that loop running. A
    // failed ASSERT returns from this function only, and the caller carries on.
    bool answered = false;
    UserSession::Login::Req request;
    request.code = code.toStdString();
    request.loginType = "0";
    request.createGuestConfirmCode = "0";
    session->login(request, [&](ModelResult, UserSession::Login::Res) { answered = true; });
    // The bound is only against a hang.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000));
    ASSERT_TRUE(session->isLogin());
}

void DialogTest::closeClient()
{
    // The window goes first, while the models that its widgets are connected to still exist; the
    // registry is cleared last.
    delete getMainWindow();
    // The toast is the process's and shows 100 ms after it is asked for: a toast of this case
    // must not show in the next one (and take an answer meant for its questions).
    delete KivToast::instance();
    // Models with threads of their own (the game channel's server) stop in their uninit.
    registry.clear();
}

MainWindow *DialogTest::showMainWindow(int x, int y)
{
    if (!getMainWindow()) {
        // The test parts are installed just for createWindow and removed right after. They take a
        // copy of logoPanel, so a factory assigned later has no effect on this window.
        Installed<MainWindowParts>::set(std::make_shared<PatternedParts>(logoPanel));
        views.createWindow(0, {}, nullptr, false);
        Installed<MainWindowParts>::set(nullptr);
    }
    MainWindow *main = getMainWindow();
    main->setGeometry(x, y, kWidth, kHeight);
    main->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
    return main;
}

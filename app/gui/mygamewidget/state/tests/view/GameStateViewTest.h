// The fixture of the state button's widget and view-model tests: the client's real models over a
// fresh home and settings store per case (also when the binary runs in one process), the test
// main window, the button's art, English texts, a fake clock and shortened timer durations.
#pragma once

#include "DialogBase.h"
#include "DialogTest.h"
#include "ModalAnswers.h"

#include "DownloadStatus.h"
#include "GameState.h"

#include "SandboxHome.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <variant>

class KivGameStateWidget;
class KivGameStateWidgetViewModel;
class QrCodeSignIn;
class MyGamesModel;
class RepositoryModel;

namespace fsm {
class FSM;
}

// One input on the way to a state: a download status or a game state.
using StateInput = std::variant<CGDownloadCode::DownloadStatus, ui::GameState>;

// Declines (rejects) each dialog of that class as it shows, from the event loop it runs, and
// counts them.
template <class Dialog>
class DialogDecliner : public QObject
{
public:
    DialogDecliner() { qApp->installEventFilter(this); }
    ~DialogDecliner() override { qApp->removeEventFilter(this); }
    int declined = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<Dialog *>(watched)) {
                ++declined;
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
        }
        return false;
    }
};

class GameStateViewTest : public DialogTest
{
public:
    static void SetUpTestSuite();

protected:
    explicit GameStateViewTest(std::map<int, std::shared_ptr<Model>> doubles = {});
    ~GameStateViewTest() override;
    void SetUp() override;
    void TearDown() override;

    static std::shared_ptr<MyGamesModel> games();
    static std::shared_ptr<RepositoryModel> repository();

    // An install folder with a file and a version code, so that the machine resets to Start.
    static void install(int gameId);
    // Stores the game's catalogue entry as the library keeps it ("game/<id>/GameInfo").
    static void storeEntry(int gameId, const QString &fieldsJson);
    // Places a copy of the stand-in game as the game's program, with the steps of its script
    // (by default it ends at once), and marks the game installed.
    static void placeStandIn(int gameId, const QByteArray &script = "exit 0\n");
    // A stored session, loaded: the player is signed in.
    static void signIn();

    // Feeds the inputs in order.
    static void feed(fsm::FSM &machine, std::initializer_list<StateInput> inputs);
    // Runs the posted first commit of new machines.
    static void settle();

    std::unique_ptr<KivGameStateWidget> makeWidget(int gameId);
    static fsm::FSM &machineOf(KivGameStateWidget &widget);
    static KivGameStateWidgetViewModel &viewModelOf(KivGameStateWidget &widget);
    // The view model's QR-code sign-in dialog.
    static QrCodeSignIn &qrCodeSignInOf(KivGameStateWidget &widget);
    // The last of the start road's checks: crash repair, protected files, the title's version.
    static void checkOtherInfo(KivGameStateWidget &widget, bool validated);
    // Takes the machine from its reset state to the state of that index by the usual inputs; the
    // game must be installed for the states after Start (index 9 on, see the table).
    static void reach(fsm::FSM &machine, int index);
    static bool needsInstall(int index);
    // A widget for the game in the state of that index, installed when the path needs it.
    std::unique_ptr<KivGameStateWidget> widgetIn(int index, int gameId = 7);

    // Seconds since the epoch of the fake clock.
    qint64 now = 1'700'000'000;

private:
    QTemporaryDir m_sandbox;
    std::unique_ptr<SandboxHome> m_home;
    // A question that no case's answers take fails the case instead of waiting for good.
    ModalAnswers m_unanswered{{}};
};

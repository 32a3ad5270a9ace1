// The fixture of the state button's widget and view-model tests: the client's real models over a
// fresh settings store, the test main window, the button's art, English texts, a fake clock and
// shortened timer durations.
#pragma once

#include "DialogTest.h"

#include "DownloadStatus.h"
#include "GameState.h"

#include <QString>

#include <initializer_list>
#include <map>
#include <memory>
#include <variant>

class KivGameStateWidget;
class KivGameStateWidgetViewModel;
class MyGamesModel;
class RepositoryModel;

namespace fsm {
class FSM;
}

// One input on the way to a state: a download status or a game state.
using StateInput = std::variant<CGDownloadCode::DownloadStatus, ui::GameState>;

class GameStateViewTest : public DialogTest
{
public:
    static void SetUpTestSuite();

protected:
    explicit GameStateViewTest(std::map<int, std::shared_ptr<Model>> doubles = {});
    ~GameStateViewTest() override;

    static std::shared_ptr<MyGamesModel> games();
    static std::shared_ptr<RepositoryModel> repository();

    // An install folder with a file and a version code, so that the machine resets to Start.
    static void install(int gameId);
    // Stores the game's catalogue entry as the library keeps it ("game/<id>/GameInfo").
    static void storeEntry(int gameId, const QString &fieldsJson);

    // Feeds the inputs in order.
    static void feed(fsm::FSM &machine, std::initializer_list<StateInput> inputs);
    // Runs the posted first commit of new machines.
    static void settle();

    std::unique_ptr<KivGameStateWidget> makeWidget(int gameId);
    static fsm::FSM &machineOf(KivGameStateWidget &widget);
    static KivGameStateWidgetViewModel &viewModelOf(KivGameStateWidget &widget);
    // Takes the machine from its reset state to the state of that index by the usual inputs; the
    // game must be installed for the states after Start (index 9 on, see the table).
    static void reach(fsm::FSM &machine, int index);
    static bool needsInstall(int index);
    // A widget for the game in the state of that index, installed when the path needs it.
    std::unique_ptr<KivGameStateWidget> widgetIn(int index, int gameId = 7);

    // Seconds since the epoch of the fake clock.
    qint64 now = 1'700'000'000;
};

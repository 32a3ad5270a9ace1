// The bridge to the account SDK: starts and stops it, hands it the platform's properties, routes
// its log lines into the client's log, runs its sign-ins and sign-outs and turns their results
// into signals; and the game tickets that go through it.
//
// The SDK calls back through a delegate that knows no model, so the bridge's state is
// process-wide (one bridge per process). Everything runs on the GUI thread: the SDK's results
// arrive there through the pump timer, and the ticket entry points called from other threads
// hand their work to it first.
#pragma once

#include "Model.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

struct GameOwnershipExResp;
struct ThirdPartyAccounTicketData;

class VarskModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 20;

    VarskModel();
    ~VarskModel() override;

    void init() override;
    void uninit() override;

    // ---- sign-in and sign-out ----
    // The client's own sign-in.
    void clientLogin();
    // A sign-in before game `gameId` starts.
    void login(int gameId);
    // A sign-in needed to answer a game's ticket request; any thread.
    void loginForTicket(const std::string &jfGameId, int gameId);
    // The SDK's account page, signing in first when needed.
    void openAccountInformation();
    void logout(bool clearUserInfo);

    bool hasLogin() const;
    std::string getDeviceId() const;
    std::string getTransId() const;
    std::string getUdid() const;
    bool isRememberAccountAndPassword() const;
    int loginStartTime() const;

    // ---- tickets ----
    // A running game's ticket request; any thread.
    void getGameTicket(const std::string &jfGameId, int gameId, int editionIndex);
    // Asks the SDK for a game's ticket after an ownership check, signing in first when needed;
    // any thread.
    void requestTicket(const std::string &jfGameId, int gameId);
    void requestProactiveTicket(int gameId);
    // The ticket of a third-party account, from the web API.
    void getTickFromServer(int gameId, const std::string &accountId);
    // Answers the game with an empty ticket.
    void emitSavedTicket(int gameId);
    // A third-party account's ticket as games read it: {"login_channel", "ticket"}, one member
    // per line, no indentation, every character outside ASCII as a \u escape. Nothing when a
    // text is not valid UTF-8.
    static std::optional<std::string> thirdPartyTicketText(const ThirdPartyAccounTicketData &data);

    // ---- the SDK's callbacks (the delegate's) ----
    static void logHook(const char *line);
    static void initFinish(int code);
    static void loginFinish(int code);
    static void logoutFinish(int code);
    static void extendFuncFinish(const char *json);

    // Brings the main window back (restored, activated, flashed on top); the client installs it.
    static void setMainWindowRestorer(std::function<void()> restore);

signals:
    void sigVskLoginAck(int gameId, bool success);
    void sigTickFromVarsk(QByteArray jfGameId, int gameId, QByteArray ticket);
    void sigGetTickFinish(bool success, int gameId);
    void sigLoginFinish(QByteArray sauthJson, bool passport);
    void sigLoginUseQrCode(int gameId);
    void sigCheckGameOwnership(int gameId);
    void sigProactivelyGetTickets(int gameId);
    void sigProactivelyGetTicketsCallback(int gameId, QByteArray ticket);
    void sigAboutToVaLogin();

private:
    enum class LoginMode { Client, GameStart, Ticket, AccountInformation };

    // Sets the mode and the options, reports the click and starts the SDK's sign-in.
    void beginLogin(LoginMode mode, int gameId, const std::string &billPid,
                    std::optional<int> privacy, int eventType);
    void acknowledgeGameLogin(int gameId);
    void queueTicketRequest(const std::string &jfGameId, int gameId);
    void onOwnership(quint64 requestId, const GameOwnershipExResp &response);
    void onCheckGameOwnership(int gameId);
};

// Pages' ticket requests waiting for the account SDK bridge: each request asks the bridge for its
// game's ticket and is answered once, by the first ticket callback for that same game. Several
// requests for one game are answered by one callback. Requests still waiting when the object
// goes are never answered.
#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <map>
#include <vector>

class TicketRequests : public QObject
{
public:
    using Answer = std::function<void(const QByteArray &ticket)>;

    explicit TicketRequests(QObject *parent = nullptr);

    // Asks VarskModel for the game's ticket; `answer` runs with it on the GUI thread.
    void request(int gameId, Answer answer);
    int pendingCount() const;

private:
    void onTicket(int gameId, const QByteArray &ticket);

    std::map<int, std::vector<Answer>> m_pending;
    bool m_connected = false;
};

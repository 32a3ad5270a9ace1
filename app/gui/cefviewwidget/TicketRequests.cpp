#include "TicketRequests.h"

#include "ModelProvider.h"
#include "VarskModel.h"

#include <spdlog/spdlog.h>

TicketRequests::TicketRequests(QObject *parent)
    : QObject(parent)
{
}

void TicketRequests::request(int gameId, Answer answer)
{
    const auto varsk = ModelProvider::getModel<VarskModel>();
    if (!varsk) {
        SPDLOG_WARN("[cef] no account bridge to ask for the ticket of game {}", gameId);
        return;
    }
    if (!m_connected) {
        connect(varsk.get(), &VarskModel::sigProactivelyGetTicketsCallback, this,
                &TicketRequests::onTicket);
        m_connected = true;
    }
    m_pending[gameId].push_back(std::move(answer));
    emit varsk->sigProactivelyGetTickets(gameId);
}

int TicketRequests::pendingCount() const
{
    int count = 0;
    for (const auto &[gameId, answers] : m_pending)
        count += int(answers.size());
    return count;
}

void TicketRequests::onTicket(int gameId, const QByteArray &ticket)
{
    const auto found = m_pending.find(gameId);
    if (found == m_pending.end())
        return;
    const std::vector<Answer> answers = std::move(found->second);
    m_pending.erase(found);
    for (const Answer &answer : answers)
        answer(ticket);
}

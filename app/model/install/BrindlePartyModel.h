// The Brindle title's app group: which of its ids was launched last, and switching between them.
#pragma once

#include "Model.h"

#include <QObject>

class BrindlePartyModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 44;

    // Starts from the group's stored last-launched id (131 when none).
    BrindlePartyModel();

    void init() override {}
    void uninit() override {}

    int currentGameId() const { return m_currentGameId; }
    // Stores the id as the group's last launched one; the current id stays.
    void rememberAsLastLaunched(int gameId);
    // Makes the id current (in memory only) and announces it; the current id itself changes nothing.
    void switchGameId(int newId);

signals:
    void sigGameIdSwitched(int newMultiId, int oldMultiId);

private:
    int m_currentGameId;
};

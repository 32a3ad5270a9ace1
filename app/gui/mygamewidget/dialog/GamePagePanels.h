// Two panels of a game page in their least form: the list of a game's DLCs offered for download
// and the game's own settings panel. Both are made once by their owner and shown again.
#pragma once

#include "KivDialog.h"

#include "GameEntryData.h"

#include <set>

class QLabel;

// One card per DLC; a DLC is never listed twice. Closed with reject.
class KivDlcDialog : public KivDialog
{
    Q_OBJECT
public:
    explicit KivDlcDialog(QWidget *parent);
    ~KivDlcDialog() override;

    // Adds a card for the DLC unless one with its content id is listed; true when it added one.
    bool addDlcDigest(const DlcEntry &dlc);
    int cardCount() const { return static_cast<int>(m_listed.size()); }

private:
    std::set<int> m_listed;
};

// The per-game settings panel.
class GameSettings : public KivDialog
{
    Q_OBJECT
public:
    explicit GameSettings(QWidget *parent);
    ~GameSettings() override;

    // Raises the panel when it is visible; otherwise centres it on the main window's content and
    // opens it.
    void showDialog() override;
};

// The list of a game's DLCs offered for download, made once by its owner and shown again.
#pragma once

#include "KivDialog.h"

#include "GameEntryData.h"

#include <set>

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

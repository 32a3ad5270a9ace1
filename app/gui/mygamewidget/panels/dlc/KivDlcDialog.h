// The list of a game's DLCs offered for download, one card per DLC, made once by its owner and
// shown again. Emptied and closed when the player signs out.
#pragma once

#include "KivDialog.h"
#include "KivDlcDialogViewModel.h"

#include "GameEntryData.h"

#include <mutex>
#include <set>
#include <vector>

class QVBoxLayout;

// The menu row's text for a game's DLCs: "DLC", or "DLC (n)" while n of them are new.
QString dlcRowText(int count);

class KivDlcDialog : public KivDialog, public KivDlcDialogViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivDlcDialog(QWidget *parent);
    ~KivDlcDialog() override;

    // Adds a card for the DLC unless one with its content id is listed; true when it added one.
    bool addDlcDigest(AppDlcEntry dlc);
    // Adds a card for each DLC on offer for download (each one logged); true when any was added.
    bool addOfferedDigests(const std::vector<AppDlcEntry> &dlcs);
    int cardCount() const { return static_cast<int>(m_listed.size()); }
    QVBoxLayout *listLayout() const { return m_list; }

    void clearDigests() override;
    void raiseDialog() override;

private:
    std::shared_ptr<KivDlcDialogViewModel> m_viewModel;
    QVBoxLayout *m_list;
    std::mutex m_mutex;
    std::set<int> m_listed;
};

// The list of a game's DLCs offered for download, one card per DLC, made once by its owner and
// shown again. Emptied and closed when the player signs out.
#pragma once

#include "KivDialog.h"
#include "KivDlcDialogViewModel.h"

#include "GameEntryData.h"

#include <mutex>
#include <set>

class QVBoxLayout;

class KivDlcDialog : public KivDialog, public KivDlcDialogViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivDlcDialog(QWidget *parent);
    ~KivDlcDialog() override;

    // Adds a card for the DLC unless one with its content id is listed; true when it added one.
    bool addDlcDigest(AppDlcEntry dlc);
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

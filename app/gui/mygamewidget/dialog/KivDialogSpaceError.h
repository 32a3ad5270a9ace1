// A download stopped on a full drive: names the install folder that lacks space and, for a first
// download, how much the content needs, already uses and still needs. "OK" (update) or "Try
// Again" accepts; the close button rejects. Game 49 shows the folder only.
#pragma once

#include "DialogViewModels.h"
#include "FloatMessageBases.h"

#include <climits>
#include <memory>

class KivDarkTwoLabel;

class KivDialogSpaceError : public FloatMessageBase, public KivDialogSpaceErrorViewModel::Delegate
{
    Q_OBJECT
public:
    // The DLC id of the game itself.
    static constexpr int kGameItself = INT_MAX;
    static constexpr int kRowWidth = 440;

    KivDialogSpaceError(int gameId, int updateFlag, int dlcId, QWidget *parent);
    ~KivDialogSpaceError() override;

    // The size rows, top to bottom: folder, then required, used and extra space as they apply.
    const QList<KivDarkTwoLabel *> &rows() const { return m_rows; }

private:
    KivDarkTwoLabel *addRow(const QString &text);

    int m_gameId;
    int m_dlcId;
    int m_updateFlag;
    std::shared_ptr<KivDialogSpaceErrorViewModel> m_viewModel;
    QVBoxLayout *m_rowLayout;
    QList<KivDarkTwoLabel *> m_rows;
};

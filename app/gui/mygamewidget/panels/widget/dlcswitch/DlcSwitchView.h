// The DLC option drop-down of the DLC path selector: shows the current option and reports each
// option shown, also the one shown while it is built.
#pragma once

#include "DlcSwitchViewModel.h"

#include <QPushButton>
#include <QSignalBlocker>

class QLabel;

class DlcSwitchView : public QPushButton, public DlcSwitchViewModel::Delegate
{
    Q_OBJECT
public:
    DlcSwitchView(QWidget *parent, ViewParams params);
    ~DlcSwitchView() override;

    void setSignalsBlocked(bool blocked) override;
    void updateDisplayContent(const QString &name, const QList<int> &contentIds,
                              const QString &optionId) override;
    void setUnfolded(bool unfolded) override;

    QLabel *mainLabel() const { return m_labels.main; }
    DlcSwitchViewModel &viewModel() const { return *m_viewModel; }

signals:
    void dlcIndexChanged(QList<int> appContentIds, QString dlcOptionId);

private:
    switchbutton::Labels m_labels;
    QSignalBlocker m_blocker;
    std::shared_ptr<DlcSwitchViewModel> m_viewModel;
};

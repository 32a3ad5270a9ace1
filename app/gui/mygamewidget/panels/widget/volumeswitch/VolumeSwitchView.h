// The edition drop-down of the edition path selector; reports each edition shown with its index.
#pragma once

#include "VolumeSwitchViewModel.h"

#include <QPushButton>
#include <QSignalBlocker>

class QLabel;

class VolumeSwitchView : public QPushButton, public VolumeSwitchViewModel::Delegate
{
    Q_OBJECT
public:
    VolumeSwitchView(QWidget *parent, ViewParams params);
    ~VolumeSwitchView() override;

    // Displays and reports again even when the edition is unchanged; the index matters just when
    // no stored edition is found.
    void updateContent(int defaultIndex);

    void setSignalsBlocked(bool blocked) override;
    void updateDisplayContent(const QString &title, int gameId, int index) override;
    void setUnfolded(bool unfolded) override;

    QLabel *mainLabel() const { return m_labels.main; }
    VolumeSwitchViewModel &viewModel() const { return *m_viewModel; }

signals:
    void pkgIndexChanged(int gameId, int index);

private:
    switchbutton::Labels m_labels;
    // Mutes the button from construction, its clicked signal included, until
    // setSignalsBlocked(false).
    QSignalBlocker m_blocker;
    // Declared last, so released before the labels and blocker its delegate calls use.
    std::shared_ptr<VolumeSwitchViewModel> m_viewModel;
};

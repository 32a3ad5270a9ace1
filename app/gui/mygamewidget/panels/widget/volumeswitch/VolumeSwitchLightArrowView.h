// The edition drop-down of the native page's edition row, with the light arrow; reports each
// edition shown.
#pragma once

#include "VolumeSwitchLightArrowViewModel.h"

#include "ViewParams.h"

#include <QPushButton>
#include <QSignalBlocker>

class QLabel;

class VolumeSwitchLightArrowView : public QPushButton,
                                   public VolumeSwitchLightArrowViewModel::Delegate
{
    Q_OBJECT
public:
    // The parameter map is not read: the edition is one choice of the whole client.
    VolumeSwitchLightArrowView(QWidget *parent, ViewParams params);
    ~VolumeSwitchLightArrowView() override;

    void switchTo(int gameId);

    void setSignalsBlocked(bool blocked) override;
    void updateDisplayContent(const QString &title, int gameId) override;
    void setUnfolded(bool unfolded) override;

    QLabel *mainLabel() const { return m_labels.main; }
    VolumeSwitchLightArrowViewModel &viewModel() const { return *m_viewModel; }

signals:
    void pkgIndexChanged(int gameId);

private:
    switchbutton::Labels m_labels;
    QSignalBlocker m_blocker;
    std::shared_ptr<VolumeSwitchLightArrowViewModel> m_viewModel;
};

// The launch area's DirectX switch: shows the game's graphics interface and offers the other.
#pragma once

#include "DXSwitchViewModel.h"

#include <QPushButton>
#include <QSignalBlocker>

class QLabel;

class DXSwitchView : public QPushButton, public DXSwitchViewModel::Delegate
{
    Q_OBJECT
public:
    DXSwitchView(QWidget *parent, ViewParams params);

    void setSignalsBlocked(bool blocked) override;
    // Elided on the right to 205 px when it is not narrower than 206 px.
    void setDxText(const QString &text) override;

    QLabel *textLabel() const { return m_text; }
    DXSwitchViewModel &viewModel() const { return *m_viewModel; }

private:
    QLabel *m_text;
    QSignalBlocker m_blocker;
    std::shared_ptr<DXSwitchViewModel> m_viewModel;
};

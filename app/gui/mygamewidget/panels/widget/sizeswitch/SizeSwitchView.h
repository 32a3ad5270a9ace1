// The package drop-down of the size path selector: the package's description and size; reports
// each package shown.
#pragma once

#include "SizeSwitchViewModel.h"

#include <QPushButton>
#include <QSignalBlocker>

class QLabel;

class SizeSwitchView : public QPushButton, public SizeSwitchViewModel::Delegate
{
    Q_OBJECT
public:
    SizeSwitchView(QWidget *parent, ViewParams params);
    ~SizeSwitchView() override;

    void setSignalsBlocked(bool blocked) override;
    // The description elided on the right to 202 px when wider.
    void updateDisplayContent(const QString &description, const QString &size) override;
    void setUnfolded(bool unfolded) override;

    QLabel *mainLabel() const { return m_labels.main; }
    QLabel *sizeLabel() const { return m_labels.second; }
    SizeSwitchViewModel &viewModel() const { return *m_viewModel; }

signals:
    void pkgIndexChanged();

private:
    switchbutton::Labels m_labels;
    QSignalBlocker m_blocker;
    std::shared_ptr<SizeSwitchViewModel> m_viewModel;
};

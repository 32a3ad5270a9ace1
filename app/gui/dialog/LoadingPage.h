// The small logo shown at start-up, before the main window exists, while the client asks the
// platform whether a forced upgrade is due.
#pragma once

#include "LoadingPageViewModel.h"

#include <QDialog>

#include <memory>

class QVBoxLayout;

class LoadingPage : public QDialog, public LoadingPageViewModel::Delegate
{
public:
    explicit LoadingPage(QWidget *parent = nullptr,
                         LoadingPageViewModel::OnlineSource onlineSource = &OnlineState::system,
                         int timeoutMs = 20000);

    void stopTimeout();
    void closePage() override;

private:
    std::shared_ptr<LoadingPageViewModel> m_viewModel;
    QVBoxLayout *m_layout;
};

// The tip after a change of language: the change takes effect after a restart. "Restart"
// accepts it and restarts the client (the view model); "Cancel" or any other rejection emits
// nothing, and the opener puts the previous language back. Its opener makes it once and shows it
// with exec on each switch; it lies over the main window's content area.
#pragma once

#include "DialogBase.h"
#include "KivLanguageTipViewModel.h"

#include <memory>

class KivLanguageTip : public TextDialogBase, public KivLanguageTipViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivLanguageTip(QWidget *parent);
    ~KivLanguageTip() override;

private:
    std::shared_ptr<KivLanguageTipViewModel> m_viewModel;
};

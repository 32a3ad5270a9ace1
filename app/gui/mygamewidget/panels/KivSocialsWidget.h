// The game page's row of official links: text buttons of the text-and-icon accounts, a thin
// separator, then one round button per official social account. Hidden until the game has an
// official social account.
#pragma once

#include "GameEntryData.h"
#include "KivSocialsWidgetViewModel.h"
#include "ViewParams.h"

#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;

class KivSocialsWidget : public QWidget, public KivSocialsWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    KivSocialsWidget(QWidget *parent, ViewParams params);
    ~KivSocialsWidget() override;

    // Rebuilds the whole row.
    void updateSocials(std::vector<PlatformDisplay> officialAccounts,
                       std::vector<TextIconAccount> textIconAccounts) override;

private:
    ViewParams m_params;
    std::shared_ptr<KivSocialsWidgetViewModel> m_viewModel;
    QHBoxLayout *m_layout;
    int m_gameId = 0;
};

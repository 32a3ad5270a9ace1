// The game page's logo: the game's library logo, hidden until it has arrived.
#pragma once

#include "KivLogoWidgetViewModel.h"
#include "ViewParams.h"

#include <QWidget>

#include <memory>

class KivLogoLabel;

// The logo's data is the cards' picture's: the game's library logo after every library update.
using KivGameLogoWidgetViewModel = KivLogoWidgetViewModel;
class QHBoxLayout;

class KivGameLogoWidget : public QWidget, public KivGameLogoWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    KivGameLogoWidget(QWidget *parent, const ViewParams &params);
    ~KivGameLogoWidget() override;

    // Creates the logo label on the first call; every call gives it the fixed size and adds it
    // to the layout with the alignment.
    void addLogoLabel(const QSize &size, Qt::Alignment alignment);
    // Downloads the logo; an empty address does nothing.
    void updateLogo(const std::string &address) override;

    KivLogoLabel *logoLabel() const { return m_logoLabel; }

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

private:
    ViewParams m_params;
    std::shared_ptr<KivGameLogoWidgetViewModel> m_viewModel;
    QHBoxLayout *m_layout;
    KivLogoLabel *m_logoLabel = nullptr;
    Qt::AspectRatioMode m_aspectMode = Qt::KeepAspectRatio;
    int m_gameId = 0;
};

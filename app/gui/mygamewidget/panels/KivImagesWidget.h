// The game page's banner carousel: the game's banners, later its activity news, downloaded into
// a KivSlideView; a click opens the clicked banner's link and reports it.
//
// A new list replaces the shown pictures when its first picture arrives. A list that comes while
// pictures of an earlier one are still downloading waits (the newest one) until they have ended.
#pragma once

#include "KivImagesWidgetViewModel.h"
#include "ViewParams.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KivSlideView;

class KivImagesWidget : public QWidget, public KivImagesWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    KivImagesWidget(QWidget *parent, const ViewParams &params);
    ~KivImagesWidget() override;

    void updateImages(std::vector<TitledLink> list) override;

    KivSlideView *slideView() const { return m_slideView; }
    // The address of each picture in the carousel, in its order.
    const std::vector<std::string> &shownAddresses() const { return m_shown; }
    int pendingDownloads() const { return m_pending; }

public slots:
    void onIconDownloaded(bool success, std::string url, std::string out_content);

private:
    void onImageClicked(int index);
    // Removes the pictures of the previous list once the first of the new one arrived.
    void dropPreviousSet();

    ViewParams m_params;
    std::shared_ptr<KivImagesWidgetViewModel> m_viewModel;
    int m_gameId = 0;
    KivSlideView *m_slideView;
    // The addresses of the current downloads' list, preceded by those of the previous set.
    std::vector<std::string> m_addresses;
    std::vector<std::string> m_shown;
    int m_previousCount = 0;
    int m_pending = 0;
    std::optional<std::vector<TitledLink>> m_waiting;
};

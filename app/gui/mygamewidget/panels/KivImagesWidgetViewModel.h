// The banner carousel's data: the game's banners, later its activity news, and the link of a
// clicked picture.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class KivImagesWidgetViewModel : public QObject,
                                 public std::enable_shared_from_this<KivImagesWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateImages(std::vector<TitledLink> list) = 0;
    };

    explicit KivImagesWidgetViewModel(Delegate *delegate);

    // Reads "gameId" and connects to the game library's updates.
    void setUp(const ViewParams &params);
    // Opens the link of the first entry of the last list whose picture is `image`, through the
    // link opener (web links only); nothing when there is none.
    void openLinkOf(const std::string &image) const;

public slots:
    void onUpdate(int gameId);
    void onUpdateAppActivityNews(int gameId);

private:
    bool isMine(int gameId) const;
    void hand(std::vector<TitledLink> list);

    Delegate *m_delegate;
    int m_gameId = 0;
    std::vector<TitledLink> m_last;
};

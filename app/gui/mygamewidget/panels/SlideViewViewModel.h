// The banner tabs' data: the game's banners, replaced by its activity news once they arrive.
#pragma once

#include "GameEntryData.h"

#include <QObject>

#include <memory>

class SlideViewViewModel : public QObject, public std::enable_shared_from_this<SlideViewViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void addPage(const TitledLink &banner) = 0;
        virtual void clearPages() = 0;
        virtual void startAutoSlide() = 0;
    };

    explicit SlideViewViewModel(Delegate *delegate);

    // Adds a page per banner of the game and follows its activity news.
    void setUp(int gameId);

public slots:
    // An empty list keeps the pages.
    void onUpdateAppActivityNews(int gameId);

private:
    Delegate *m_delegate;
    int m_gameId = 0;
};

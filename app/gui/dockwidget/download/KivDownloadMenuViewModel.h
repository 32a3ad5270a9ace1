// The download menu's view model: it closes the menu when the library asks for it.
#pragma once

#include <QObject>

#include <memory>

class KivDownloadMenuViewModel : public QObject,
                                 public std::enable_shared_from_this<KivDownloadMenuViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateMenu(int count) = 0;
        virtual void hideMenu() = 0;
    };

    explicit KivDownloadMenuViewModel(Delegate *delegate);

    // MyGamesModel::sigHideDownloadMenu calls the delegate's hideMenu while this view model lives.
    void attach();

private:
    Delegate *m_delegate;
};

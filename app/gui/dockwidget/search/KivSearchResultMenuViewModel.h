// The result panel's link to the library: the download menu's hide request closes it too.
#pragma once

#include <QObject>

#include <memory>

class KivSearchResultMenuViewModel : public QObject,
                                     public std::enable_shared_from_this<KivSearchResultMenuViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void hideMenu() = 0;
    };

    explicit KivSearchResultMenuViewModel(Delegate *delegate);

private:
    Delegate *m_delegate;
};

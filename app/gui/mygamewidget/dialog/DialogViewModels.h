// The view models of the game-page dialogs that hold nothing but their view: the view implements
// the nested Delegate and the view model keeps a pointer to it.
#pragma once

#include <QObject>

class DelegateViewModel : public QObject
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit DelegateViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {}

    Delegate *delegate() const { return m_delegate; }

private:
    Delegate *m_delegate;
};

class KivDialogDownloadErrorViewModel : public DelegateViewModel
{
public:
    using DelegateViewModel::DelegateViewModel;
};

class KivDialogSpaceErrorViewModel : public DelegateViewModel
{
public:
    using DelegateViewModel::DelegateViewModel;
};

class KivDialogPathSelectionErrorViewModel : public DelegateViewModel
{
public:
    using DelegateViewModel::DelegateViewModel;
};

class TestAccountLimitDialogViewModel : public DelegateViewModel
{
public:
    using DelegateViewModel::DelegateViewModel;
};

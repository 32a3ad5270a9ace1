// The account warning's view model: it carries only its dialog.
#pragma once

#include <QObject>

class KivAccountWarningDialogViewModel : public QObject
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivAccountWarningDialogViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {
    }

private:
    Delegate *m_delegate;
};

// The DLC dialog's logic: empties it when the player signs out, raises it when the DLC model asks.
#pragma once

#include <QObject>

#include <memory>

class KivDlcDialogViewModel : public QObject,
                              public std::enable_shared_from_this<KivDlcDialogViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void clearDigests() = 0;
        virtual void raiseDialog() = 0;
    };

    explicit KivDlcDialogViewModel(Delegate *delegate);

    void setup();

public slots:
    void clearUserInfo();

private:
    Delegate *m_delegate;
};

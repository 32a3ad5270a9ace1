// What the language-switch tip does: the restart of the client when the player accepts it.
#pragma once

#include <QObject>

#include <memory>

class KivLanguageTipViewModel : public QObject,
                                public std::enable_shared_from_this<KivLanguageTipViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivLanguageTipViewModel(Delegate *delegate);

    // restartClient().
    void restart();

private:
    Delegate *m_delegate;
};

// Restarts the client: MiscModel::sigBeforeRestart (its listeners finish their work during the
// emission), then sigRestart with no start parameters and exit code 773, the same program again.
void restartClient();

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

    // MiscModel::sigBeforeRestart, then sigRestart with no start parameters and exit code 773,
    // which restarts the same program.
    void restart();

private:
    Delegate *m_delegate;
};

// The badge row's one reaction: any update of the game library loads the badges again.
#pragma once

#include <QObject>

#include <memory>

class LevelandContentViewModel : public QObject,
                                 public std::enable_shared_from_this<LevelandContentViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void refresh() = 0;
    };

    // Connects to MyGamesModel::sigUpdate.
    explicit LevelandContentViewModel(Delegate *delegate);

public slots:
    // Whatever game the update names.
    void onUpdate(int gameId);

private:
    Delegate *m_delegate;
};

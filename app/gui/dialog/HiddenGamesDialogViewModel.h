// What the hidden-games dialog shows: one list item per hidden game, refreshed on sign-in and on
// a new installed-games brief list, emptied on sign-out, and a new hidden game put on top.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class HiddenGamesDialogViewModel : public QObject,
                                   public std::enable_shared_from_this<HiddenGamesDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void prependHiddenGame(QVariant item) = 0;
        virtual void reloadHiddenGames() = 0;
        virtual void clearHiddenGames() = 0;
    };

    explicit HiddenGamesDialogViewModel(Delegate *delegate);
    ~HiddenGamesDialogViewModel() override;

    void setupConnection();

    // The ids of a comma-separated id list, empty parts skipped.
    static QList<int> splitGameIds(const QString &ids);
    // "key" (the id as text), "tittle" (the display name) and "icon" (the brief record's).
    static QVariantMap hiddenGameItem(int gameId);
    // The items of the hidden-games table, in its order.
    static QVariantList hiddenGameItems();

public slots:
    void onPrepend(int gameId);

private:
    Delegate *m_delegate;
};

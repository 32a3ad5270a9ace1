// The game scene of the main window: the my-games area laid over the store page, raised and
// shown with the game scene, lowered and hidden with the store scene, as the library model's
// scene switches ask.
#pragma once

#include "MyGamesTypes.h"

#include <QObject>
#include <QPointer>

class KivMyGameWrapper;
class MainWindow;

class GameSceneHost : public QObject
{
    Q_OBJECT

public:
    // Makes the my-games area over `main`, whose child it is; nothing without the web engine,
    // which the area's web pages need. In hide-more-games mode the game scene comes on the next
    // turn.
    explicit GameSceneHost(MainWindow *main);

    // The my-games area; null without the web engine or once the engine went.
    KivMyGameWrapper *container() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void switchScene(ui::SceneType scene);

    MainWindow *const m_main;
    QPointer<KivMyGameWrapper> m_container;
};

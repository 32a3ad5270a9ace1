// The launch area of one web game: the block at the web game page's lower right from which the
// player downloads and starts the game. Least form (its game and empty hooks); the launch area's
// own work grows it in place.
#pragma once

#include <QWidget>

class H5ButtonWidget : public QWidget
{
    Q_OBJECT

public:
    explicit H5ButtonWidget(int gameId, QWidget *parent = nullptr);

    int gameId() const { return m_gameId; }

    void whenShow();
    void whenHide();
    void switchToVolumeGame(int gameId, bool animate);

private:
    const int m_gameId;
};

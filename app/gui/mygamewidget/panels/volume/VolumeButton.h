// The mute button of a game page's background video: it remembers the choice per game and tells
// the page background to mute or unmute.
#pragma once

#include <QPushButton>

class VolumeButton : public QPushButton
{
    Q_OBJECT

public:
    VolumeButton(int gameId, QWidget *parent = nullptr);

    bool isMuted() const { return m_mute; }

public slots:
    // Flips the mute state, stores it and emits MyGamesModel::sigAudioPause.
    void onButtonClicked();

private:
    void setSilent(bool silent);

    int m_gameId;
    bool m_mute = false;
};

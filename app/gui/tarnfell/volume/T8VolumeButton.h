// The T8 page's background-sound button: it shows whether the edition's background sound is
// muted, mutes or unmutes it on a click, and opens a slider popup while hovered (only while the
// main window is active). The volume ("launcher_sound") and the mute flag ("launcher_sound_mute")
// are the edition's settings; the levels go out as MyGamesModel::sigUpdateAudioVolume and the
// mute as sigAudioPause, for the edition's game id.
//
// A click keeps the stored volume and stores only the mute flag, so that the volume survives a
// restart while muted; a button made while muted shows its slider at 0 and returns to the stored
// volume on its first click. Dragging the slider to 0 stores 0.
#pragma once

#include <QPushButton>

#include <memory>

class T8VolumeControl;

class T8VolumeButton : public QPushButton
{
    Q_OBJECT

public:
    explicit T8VolumeButton(int edition, QWidget *parent = nullptr);
    ~T8VolumeButton() override;

    bool isSilent() const { return m_silent; }
    int volume() const { return m_volume; }
    T8VolumeControl *popup() const { return m_popup.get(); }

public slots:
    void onVolumeChanged(int volume);
    void onButtonClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setSilentLook(bool silent);
    void applyVolume(int volume);

    const int m_edition;
    const int m_gameId;
    bool m_silent = false;
    std::unique_ptr<T8VolumeControl> m_popup;
    int m_volume = 0;
    int m_savedVolume = 0;
    // A click moves the slider: that change keeps the stored volume.
    bool m_clicking = false;
};

// The native page's edition row of title V63: a title and the edition drop-down, whose reports it
// passes on.
#pragma once

#include <QWidget>

class VolumeSwitchLightArrowView;

class VolumeSelectView : public QWidget
{
    Q_OBJECT
public:
    VolumeSelectView(int gameId, QWidget *parent);

    void switchTo(int gameId);
    void updateContent();

    VolumeSwitchLightArrowView *switchView() const { return m_switchView; }

signals:
    void selectChanged(int gameId);

private:
    const int m_gameId;
    VolumeSwitchLightArrowView *m_switchView;
};

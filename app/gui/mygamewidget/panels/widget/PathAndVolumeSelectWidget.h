// The install path selector of title V63's two editions: a hidden edition drop-down that reports
// the stored edition (the page offers the choice beside it) and, while no edition is installed,
// the path row showing the chosen edition's folder.
#pragma once

#include "volumeswitch/VolumeSwitchView.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class PathAndVolumeSelectWidget : public QWidget
{
    Q_OBJECT
public:
    // `gameId`: the edition that MyGamesModel::resolveV63VolumeGameId gives.
    PathAndVolumeSelectWidget(int gameId, QWidget *parent);

    void setShowPathWidget(bool show);
    void setCurrentIndex(int index);
    // Shows another edition's default folder.
    void switchVolume(int gameId);
    void updatePath(const QString &path);

    QLabel *pathLabel() const { return m_pathLabel; }
    VolumeSwitchView *switchView() const { return m_switchView; }
    int currentGameId() const { return m_currentGameId; }

signals:
    void clicked(int dialogCode);
    void showPathWidget(bool show);
    // The edition index the player picked, after the path row shows its folder.
    void selectIndex(int index);

public slots:
    void onUpdateGameInfo(int gameId);

private:
    void setupUi();
    QList<int> sizeRequests() const;
    // Shows the edition's default folder and makes it the current edition; then reports
    // `pickedIndex` unless it is negative.
    void followEdition(int gameId, int pickedIndex);

    const int m_gameId;
    int m_currentGameId;
    bool m_built = false;
    QPointer<QLabel> m_pathLabel;
    QPointer<VolumeSwitchView> m_switchView;
};

// The launch area's edition choice of title V63: two picture buttons side by side, the stored
// edition's pressed. Every display of an edition is a click: it reports and stores the edition.
#pragma once

#include "SwitchStyleVolumeSwitchViewModel.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

class SwitchStyleVolumeSelectView : public QWidget,
                                    public SwitchStyleVolumeSwitchViewModel::Delegate
{
    Q_OBJECT
public:
    SwitchStyleVolumeSelectView(int gameId, QWidget *parent);

    // Shows the stored edition (the constructor does not).
    void updateContent();
    // Clicks edition 1 or 81 as the player would; other ids do nothing.
    void clickVolume(int gameId);
    void updateDisplayContent(const QString &title, int gameId) override;

    QPushButton *emberStoneButton() const { return m_emberStone; }
    QPushButton *oakClassicButton() const { return m_oakClassic; }

signals:
    void selectChanged(int gameId);

public slots:
    void onButtonGroupClicked(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const int m_gameId;
    std::shared_ptr<SwitchStyleVolumeSwitchViewModel> m_viewModel;
    QPushButton *m_emberStone;
    QPushButton *m_oakClassic;
    QButtonGroup *m_group;
};

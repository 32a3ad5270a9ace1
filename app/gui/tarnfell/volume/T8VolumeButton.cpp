/*
 * Keeps one edition's sound level, mute flag, icon, slider popup and stored settings in step.
 * Level changes after construction take one path: a drag or a click moves the slider, its
 * volumeChanged reaches onVolumeChanged, and that updates the fields, the icon, the games model
 * and the settings. A click raises m_clicking around its slider move, which is how the handler
 * tells a click's zero from a dragged one.
 */
#include "T8VolumeButton.h"

#include "T8VolumeControl.h"

#include "KivMainViewManager.h"
#include "LauncherConfig.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QCursor>
#include <QSlider>
#include <QStyle>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace {

const QString kStyle = QStringLiteral(
    "QPushButton{border:none; image:url(:/tarnfell/icon/tarnfell/volume_normal.png);}"
    "QPushButton:hover{border:none; image:url(:/tarnfell/icon/tarnfell/volume_hover.png);}"
    "QPushButton[silent=true]{border:none; image:url(:/tarnfell/icon/tarnfell/silent_normal.png);}"
    "QPushButton:hover[silent=true]{border:none; "
    "image:url(:/tarnfell/icon/tarnfell/silent_hover.png);}");

} // namespace

T8VolumeButton::T8VolumeButton(int edition, QWidget *parent)
    : QPushButton(parent)
    , m_edition(edition)
    , m_gameId(LauncherConfig::gameIdForEdition(edition))
    , m_popup(std::make_unique<T8VolumeControl>())
{
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    m_silent = config->getLauncherSoundMute();
    setStyleSheet(kStyle);
    setCursor(Qt::PointingHandCursor);
    setSilentLook(m_silent);

    const int stored = std::clamp(config->getLauncherSound(), 0, 100);
    m_popup->hide();
    // Runs before the connect below, so the start value does not reach onVolumeChanged and is not
    // written back to the settings.
    m_popup->slider()->setValue(m_silent ? 0 : stored);
    m_popup->setFixedSize(39, 132);
    connect(m_popup.get(), &T8VolumeControl::volumeChanged, this, &T8VolumeButton::onVolumeChanged);
    connect(this, &QPushButton::clicked, this, &T8VolumeButton::onButtonClicked);
    m_volume = m_silent ? 0 : stored;
    // Holds the stored level even while muted: with 60 stored and the mute flag set, the slider
    // starts at 0 and the first click moves it to 60.
    m_savedVolume = stored;
    applyVolume(m_volume);
}

// Defined here, where T8VolumeControl is a complete type, because the unique_ptr member has to
// delete it.
T8VolumeButton::~T8VolumeButton() = default;

void T8VolumeButton::setSilentLook(bool silent)
{
    setProperty("silent", silent);
    // Qt does not re-evaluate property selectors such as [silent=true] when a dynamic property
    // changes; polishing again makes the icon follow.
    style()->unpolish(this);
    style()->polish(this);
}

void T8VolumeButton::applyVolume(int volume)
{
    setSilentLook(m_silent);
    emit ModelProvider::getModel<MyGamesModel>()->sigUpdateAudioVolume(m_gameId,
                                                                      float(volume) / 100.0f);
}

void T8VolumeButton::onButtonClicked()
{
    const bool wasSilent = property("silent").toBool();
    SPDLOG_INFO("Volume Control: {}", wasSilent);
    m_silent = !wasSilent;
    setSilentLook(m_silent);
    // Muting at 60 saves 60 and moves the slider to 0; the next click finds the silent look and
    // moves it back to 60.
    int target = m_savedVolume;
    if (!wasSilent) {
        m_savedVolume = m_volume;
        target = 0;
    }
    m_clicking = true;
    m_popup->slider()->setValue(target);
    m_clicking = false;
    LauncherConfig::instanceOf(m_edition)->setLauncherSoundMute(m_silent);
    emit ModelProvider::getModel<MyGamesModel>()->sigAudioPause(m_gameId, m_silent);
}

void T8VolumeButton::onVolumeChanged(int volume)
{
    m_silent = volume == 0;
    // Leaving zero by a drag has no click to resume the sound, so the pause is lifted here.
    if (m_volume == 0 && volume != 0)
        emit ModelProvider::getModel<MyGamesModel>()->sigAudioPause(m_gameId, false);
    m_volume = volume;
    applyVolume(volume);
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    // A click's mute keeps the volume to come back to, also after a restart.
    if (!(m_clicking && volume == 0))
        config->setLauncherSound(volume);
    config->setLauncherSoundMute(m_silent);
}

void T8VolumeButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    const MainWindow *window = getMainWindow();
    if (!window || !window->isActiveWindow())
        return;
    QPoint corner = mapToGlobal(QPoint(width() / 2, height()));
    // The popup is 39 wide, so 21 left of the button's centre puts it about centred, with its top
    // touching the button's lower edge.
    corner.rx() -= 21;
    m_popup->move(corner);
    m_popup->show();
    m_popup->raise();
}

void T8VolumeButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    // The pointer may have moved onto the popup to use the slider; from then on the popup's own
    // leaveEvent closes it.
    if (!m_popup->geometry().contains(QCursor::pos()))
        m_popup->hide();
}

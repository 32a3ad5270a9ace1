/*
 * Shows and flips the mute choice of one game. The constructor loads the choice from the
 * repository; a click then runs onButtonClicked, which flips it through setSilent, stores it and
 * last of all announces it through MyGamesModel.
 */
#include "VolumeButton.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QStyle>

#include <spdlog/spdlog.h>

VolumeButton::VolumeButton(int gameId, QWidget *parent)
    : QPushButton(parent)
    , m_gameId(gameId)
{
    setStyleSheet(QStringLiteral(
        "QPushButton{border: none; image: url(:/svg/svg/volume/volume_normal.svg);}"
        "QPushButton:hover{border: none; image: url(:/svg/svg/volume/volume_hover.svg);}"
        "QPushButton[silent=\"true\"]{border: none; image: url(:/svg/svg/volume/silent_normal.svg);}"
        "QPushButton[silent=\"true\"]:hover{border: none;"
        " image: url(:/svg/svg/volume/silent_hover.svg);}"));
    setCursor(Qt::PointingHandCursor);
    setSilent(ModelProvider::getModel<RepositoryModel>()->audioMute(m_gameId));
    connect(this, &VolumeButton::clicked, this, &VolumeButton::onButtonClicked);
}

void VolumeButton::setSilent(bool silent)
{
    m_mute = silent;
    setProperty("silent", silent);
    // The style sheet picks the icon by the silent property, and Qt does not apply such selectors
    // again when a property changes; without this pair of calls the old icon would stay.
    style()->unpolish(this);
    style()->polish(this);
}

void VolumeButton::onButtonClicked()
{
    const bool old = property("silent").toBool();
    SPDLOG_INFO("Volume Control: {}", old);
    setSilent(!old);
    ModelProvider::getModel<RepositoryModel>()->setAudioMute(m_gameId, m_mute);
    emit ModelProvider::getModel<MyGamesModel>()->sigAudioPause(m_gameId, m_mute);
}

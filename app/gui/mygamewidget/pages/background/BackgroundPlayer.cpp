#include "BackgroundPlayer.h"

#include "FfmpegWorkImpl.h"

#include <spdlog/spdlog.h>

void BackgroundPlayer::release(QObject *receiver)
{
    if (!m_player)
        return;
    m_player->setNeedsOpen(true);
    FfmpegWorkImpl *engine = m_player->engine();
    if (m_frameSink) {
        engine->setFrameSink(nullptr);
        m_frameSink = false;
    }
    engine->pause();
    QObject::disconnect(m_player.get(), nullptr, receiver, nullptr);
    m_player.reset();
}

void BackgroundPlayer::stop()
{
    if (!m_player)
        return;
    m_player->setNeedsOpen(true);
    m_player->engine()->pause();
    m_player->engine()->closeInput();
}

void BackgroundPlayer::start(const QString &path, bool muted, float volume, OpenGLContex *sink,
                             int gameId)
{
    if (!m_player)
        return;
    FfmpegWorkImpl *engine = m_player->engine();
    m_player->setUrl(path.toStdString());
    SPDLOG_INFO("[me] m_ffWork start filePath:{},m_gameId:{}", path.toStdString(), gameId);
    m_player->setAudioMuted(muted);
    engine->setAudioMuted(muted);
    engine->setVolume(volume);
    if (!m_player->needsOpen())
        return;
    m_frameSink = sink != nullptr;
    if (m_frameSink)
        SPDLOG_INFO("[me] need set callback, will set it");
    engine->setFrameSink(sink);
    m_player->setNeedsOpen(false);
    if (!engine->allocateFrame())
        SPDLOG_ERROR("[me] cannot open bg video {}, game id: {}", path.toStdString(), gameId);
}

void BackgroundPlayer::setPlaying(bool play, int gameId)
{
    if (!m_player)
        return;
    m_player->setPaused(!play);
    if (play) {
        m_player->engine()->resume();
        SPDLOG_INFO("[me] to resume, game id: {}", gameId);
    } else {
        m_player->engine()->pause();
        SPDLOG_INFO("[me] to pause, game id: {}", gameId);
    }
}

void BackgroundPlayer::setSuspended(bool suspended)
{
    if (!m_player)
        return;
    m_player->setSuspended(suspended);
    m_player->engine()->setSuspended(suspended);
}

void BackgroundPlayer::setAudioMuted(bool muted)
{
    if (!m_player)
        return;
    m_player->setAudioMuted(muted);
    m_player->engine()->setAudioMuted(muted);
}

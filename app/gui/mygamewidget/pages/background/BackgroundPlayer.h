// A page background's player on the process's one video engine (shared by the client's page
// background and the title pages'): made when the page can show a video, started on a media
// path, played or paused as the page is seen, suspended while the window is minimised, and
// dropped (the engine paused for nobody) when the page goes out of sight. GUI thread.
#pragma once

#include "FfmpegWorkWrap.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class OpenGLContex;

class BackgroundPlayer
{
public:
    BackgroundPlayer() = default;
    BackgroundPlayer(const BackgroundPlayer &) = delete;
    BackgroundPlayer &operator=(const BackgroundPlayer &) = delete;

    // A new player in place of the current one: its frames go to `onFrame` and its play status
    // changes to `onStatus` of `receiver`.
    template <class Receiver>
    void create(Receiver *receiver, void (Receiver::*onFrame)(const QImage &),
                void (Receiver::*onStatus)())
    {
        release(receiver);
        m_player = std::make_unique<FfmpegWorkWrap>();
        QObject::connect(m_player.get(), &FfmpegWorkWrap::sigDecodedVideoData, receiver, onFrame);
        QObject::connect(m_player.get(), &FfmpegWorkWrap::sigPlayStatusChanged, receiver,
                         onStatus);
    }
    // Drops the player: marked to be opened again, the engine's frame sink cleared when this
    // player set it, the engine paused, the player's connections to `receiver` cut, the player
    // deleted. Nothing without a player.
    void release(QObject *receiver);
    // Stops the engine's media: the player is marked to be opened again, the engine paused and
    // its input closed.
    void stop();
    // Gives the player `path` and its sound; a player that is to be opened then opens it, with
    // `sink` (null: none) as the engine's frame sink. Nothing without a player.
    void start(const QString &path, bool muted, float volume, OpenGLContex *sink, int gameId);
    // Resumes or pauses the engine for this player. Nothing without a player.
    void setPlaying(bool play, int gameId);
    void setSuspended(bool suspended);
    void setAudioMuted(bool muted);

    FfmpegWorkWrap *wrap() const { return m_player.get(); }
    // A player that opened its own media: its frames are this page's.
    bool showsItsMedia() const { return m_player && !m_player->needsOpen(); }
    bool isPlaying() const { return showsItsMedia() && !m_player->paused(); }

private:
    std::unique_ptr<FfmpegWorkWrap> m_player;
    bool m_frameSink = false;
};

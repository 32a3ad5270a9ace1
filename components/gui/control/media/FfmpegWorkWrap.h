// A page's handle on the process's one background-video engine: the first handle made creates
// the engine. It keeps the page's media path and wishes, and re-emits the engine's signals on
// its own (the GUI) thread until it is deleted.
#pragma once

#include <QImage>
#include <QObject>

#include <atomic>
#include <string>

class FfmpegWorkImpl;

class FfmpegWorkWrap : public QObject
{
    Q_OBJECT

public:
    FfmpegWorkWrap();
    ~FfmpegWorkWrap() override;

    FfmpegWorkImpl *engine() const { return m_engine; }

    bool audioMuted() const { return m_audioMuted.load(); }
    void setAudioMuted(bool muted) { m_audioMuted = muted; }
    bool needsOpen() const { return m_needsOpen.load(); }
    void setNeedsOpen(bool needed) { m_needsOpen = needed; }
    bool paused() const { return m_paused.load(); }
    void setPaused(bool paused) { m_paused = paused; }
    bool suspended() const { return m_suspended.load(); }
    void setSuspended(bool suspended) { m_suspended = suspended; }
    const std::string &url() const { return m_url; }
    // Keeps the page's media path and hands it to the engine.
    void setUrl(const std::string &path);

signals:
    void sigPlayStatusChanged();
    void sigDecodedVideoData(QImage image);

private:
    FfmpegWorkImpl *m_engine;
    std::atomic<bool> m_audioMuted{false};
    std::atomic<bool> m_needsOpen{true};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_suspended{false};
    std::string m_url;
};

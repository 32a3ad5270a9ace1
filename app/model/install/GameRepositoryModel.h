// The Driftwing title's own client settings: single keys of "bin/Vexa.ini" (display and
// graphics) and "bin/logic.ini" (login target) in the game's install folder.
//
// Every call reads the install path afresh. Without one, getters return their defaults and
// setters write nothing (the login-target setters still remember their values). Writes are
// flushed before the call returns; a failed write is not reported.
#pragma once

#include "Model.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>

#include <atomic>
#include <initializer_list>
#include <utility>

class GameRepositoryModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 40;
    static constexpr int kGameId = 43;

    void init() override {}
    void uninit() override {}

    // ---- bin/Vexa.ini ----
    int getResolution() const;
    void setResolution(int value);
    void setWidthHeight(const QSize &size);
    bool getFullscreen() const;
    // "windowmode"; 0 when absent.
    int getWindowMode() const;
    // "fullscreen" = (mode == 1), then "windowmode" = mode.
    void setWindowMode(int mode);
    int getObjectDetail() const;
    void setObjectDetail(int level);
    int getTerrainDetail() const;
    void setTerrainDetail(int level);
    int getTextureQuality() const;
    void setTextureQuality(int level);
    int getObjectRange() const;
    void setObjectRange(int level);
    bool getUseNewRenderPipeline() const;
    bool hasUseNewRenderPipeline() const;
    // Written as the text "True" or "False".
    void setUseNewRenderPipeline(bool on);
    void setAntiAliasing(int value);
    void setTexFilterType(int value);

    // ---- bin/logic.ini ----
    // True when "loginmode" is 1.
    bool getLoginMode() const;
    int getZone() const;
    int getServer() const;
    void setZoneAndServer(int zone, int server);
    // "line"; -1 when absent.
    int getLine() const;
    void setLine(int line);
    // Writes the remembered "line", "zone" and "server". Safe from any thread.
    void setLoginTarget();

private:
    using Values = std::initializer_list<std::pair<const char *, QVariant>>;

    // The file's absolute path; empty while the game has no install path.
    static QString filePath(const char *relative);
    static QVariant read(const char *file, const char *key, const QVariant &absent);
    static void write(const char *file, Values values);

    std::atomic<int> m_server{0};
    std::atomic<int> m_zone{0};
    std::atomic<int> m_line{0};
};

// The tool apps of the library: small programs downloaded as one installer file with aria2 into
// the user's Downloads folder and then started. A reduced twin of the game model: the same
// registry, maps and relay (the shared base), one engine kind, no version bookkeeping, no
// prerequisites or scripts. Its log lines carry "[td]".
//
// Threads: the model, its engines and maps belong to the model's thread; a start asked from the
// worker thread is posted there. isDownloading may be asked from any thread.
#pragma once

#include "RegularDownloadModel.h"

class AppRegularModel : public RegularDownloadModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 41;
    // The first of the loopback ports tried for a tool app's aria2.
    static constexpr int kPortBase = 50000;

    // Starts the app's download. An app whose engine is running or paused keeps it (the start is
    // ignored with a warning); any other engine it has is removed first.
    void startDownloader(int appId);
    // Creates (op 1) or removes when empty (op 3) the folders the download data lists, below the
    // app's install path; nothing without one (tool apps normally have none).
    void checkCreateNewDirectories(int appId);
    // The base's pause and resume, with the tool app's log line.
    void pauseGame(int appId, bool pause);

public slots:
    void downloadComplete(int appId) override;
    void downloadStart(int appId) override;
    void downloadPause(int appId, bool ok) override;
    void downloadResume(int appId, bool ok) override;
    void onTimeout(int appId, int gameContentId, int logType) override;
    void onExit(int errorCode, QStringList collect, int appId, int gameContentId) override;
    void onCheckComplete(int appId);
    void getDownloadData(int appId);

private slots:
    // A silent-install process that carries the property "GID" finished.
    void onFinished(int code);
    void onInstallSuccess(int appId);

protected:
    const char *logTag() const override { return "[td] "; }

private:
    void startAriaDownloader(int appId);
    // Starts the installer the engine downloaded: the first file of the download data that it
    // fetched, once its checksum matched; it is only logged when missing or altered.
    void installDownloadedPackage(int appId);
};

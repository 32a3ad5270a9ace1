// Helpers of the kit's tests: fixture skins (a folder, or a ZIP whose names use "\"), a window
// built from a layout that records what reaches it, and a manual timer source.
#pragma once

#include "timer_source.h"
#include "window_impl_base.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace kittest {

using SkinFiles = std::vector<std::pair<QString, QByteArray>>;

QByteArray PngBytes(QSize size, QColor color);
// A ZIP of the files, each stored under its name with "/" turned into "\".
QByteArray ZipWithBackslashes(const SkinFiles &files);
void WriteFolder(const QString &folder, const SkinFiles &files);

// Sets the process's skin to the files for the life of the object, as a folder or a ZIP.
class ScopedSkin
{
public:
    enum Kind { Folder, Zip };
    ScopedSkin(const SkinFiles &files, Kind kind = Folder);
    ~ScopedSkin();

private:
    QTemporaryDir m_dir;
};

// Installs a ManualTimerSource for the life of the object.
class ScopedManualTimers : public Tolv_DuiLib::ManualTimerSource
{
public:
    ScopedManualTimers() { Tolv_DuiLib::SetTimerSource(this); }
    ~ScopedManualTimers() override { Tolv_DuiLib::SetTimerSource(nullptr); }
};

// A window over one layout file: it records notifications ("type:name") and messages, and
// counts its final message.
class SkinWindow : public Tolv_DuiLib::WindowImplBase
{
public:
    explicit SkinWindow(QString skinFile)
        : m_skinFile(std::move(skinFile))
    {}

    QString GetWindowClassName() const override { return QStringLiteral("KitTestWindow"); }
    QString GetSkinFile() override { return m_skinFile; }
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    Tolv_DuiLib::LRESULT HandleMessage(Tolv_DuiLib::UINT message, Tolv_DuiLib::WPARAM wparam,
                                       Tolv_DuiLib::LPARAM lparam) override;
    void OnFinalMessage(Tolv_DuiLib::WindowHandle) override { ++finalMessages; }
    void OnTimer(Tolv_DuiLib::UINT id) override { timers.append(int(id)); }

    Tolv_DuiLib::CControlUI *Find(const QString &name) { return m_pm.FindControl(name); }
    // Creates the window over `owner` (0: none) with the given size.
    bool CreateOver(Tolv_DuiLib::WindowHandle owner, QSize size = QSize(200, 100));

    QStringList notifications;
    std::vector<Tolv_DuiLib::UINT> messages;
    std::vector<Tolv_DuiLib::WPARAM> closeCodes;
    QList<int> timers;
    int finalMessages = 0;
    bool consumeHide = false;

private:
    QString m_skinFile;
};

// Handles every pending event and deletes what was deleted later.
void Drain();

} // namespace kittest

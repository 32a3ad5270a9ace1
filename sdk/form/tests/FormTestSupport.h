// Helpers of the form tests: the embedded skin or a fixture skin, a manual timer source, a widget
// that plays the game window, the core's options, and waiting for an event with a deadline.
#pragma once

#include "base_form.h"
#include "timer_source.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace formtest {

using SkinFiles = std::vector<std::pair<QString, QByteArray>>;

// The library's embedded skin for the life of the object.
class ScopedEmbeddedSkin
{
public:
    ScopedEmbeddedSkin();
    ~ScopedEmbeddedSkin();
};

// A skin folder of the given files for the life of the object.
class ScopedFixtureSkin
{
public:
    explicit ScopedFixtureSkin(const SkinFiles &files);
    ~ScopedFixtureSkin();

private:
    QTemporaryDir m_dir;
};

class ScopedManualTimers : public Tolv_DuiLib::ManualTimerSource
{
public:
    ScopedManualTimers() { Tolv_DuiLib::SetTimerSource(this); }
    ~ScopedManualTimers() override { Tolv_DuiLib::SetTimerSource(nullptr); }
};

// An int option of the core, restored to 0 at the end.
class ScopedIntOption
{
public:
    ScopedIntOption(std::string key, int value);
    ~ScopedIntOption();

private:
    std::string m_key;
};

// The core's forced zoom in percent, given as the game gives it (its decimal text); back to 100
// at the end.
class ScopedForceZoom
{
public:
    explicit ScopedForceZoom(int percent);
    ~ScopedForceZoom();
};

// A top-level widget of the process that plays the game's window.
class GameWindow : public QWidget
{
public:
    explicit GameWindow(QRect geometry = QRect(100, 100, 800, 600));
    Tolv_DuiLib::WindowHandle Handle() const;
};

// A form over one layout file that records its notifications ("type:name") and keeps its object
// when its window goes.
class TestForm : public BaseForm
{
public:
    explicit TestForm(QString layout)
        : m_layout(std::move(layout))
    {}
    QString GetWindowClassName() const override { return QStringLiteral("TOLV_TEST_FORM"); }
    QString GetLayoutFile() const override { return m_layout; }
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(Tolv_DuiLib::WindowHandle) override { ++finalMessages; }
    // Creates the window over `owner` with the given style (overlapped when 0).
    bool CreateOver(Tolv_DuiLib::WindowHandle owner, std::uint32_t style = 0);

    QStringList notifications;
    std::vector<Tolv_DuiLib::WPARAM> wparams; // of the notifications, in order
    int finalMessages = 0;

private:
    QString m_layout;
};

// Answers the library's notice pop-ups ("CTolvNoticeWnd") with one button as they appear,
// recording their messages without markup. Windows after `after` (any kit window when it is no
// kit handle).
class NoticeAnswerer
{
public:
    NoticeAnswerer(Tolv_DuiLib::WindowHandle after, QString button);
    void SetButton(QString button) { m_button = std::move(button); }
    QStringList messages;

private:
    void Answer();

    Tolv_DuiLib::WindowHandle m_next;
    QString m_button;
    QTimer m_timer;
};

// An "xdg-open" of its own first on PATH while it lives: it records the addresses it is given.
class FakeXdgOpen
{
public:
    FakeXdgOpen();
    ~FakeXdgOpen();
    // The addresses opened so far, in order.
    QStringList Addresses() const;

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

// The first shown kit window of type `Form` among the windows made so far; null when none.
template<class Form>
Form *ShownWindow()
{
    constexpr Tolv_DuiLib::WindowHandle kFirst = Tolv_DuiLib::WindowHandle(1) << 32;
    for (Tolv_DuiLib::WindowHandle h = kFirst; h < kFirst + 100000; ++h) {
        auto *form = dynamic_cast<Form *>(Tolv_DuiLib::CWindowWnd::FromHandle(h));
        if (form && form->GetWidget() && form->GetWidget()->isVisible())
            return form;
    }
    return nullptr;
}

// Handles events until `done` holds or `timeout_ms` passed; whether it holds.
bool WaitFor(const std::function<bool()> &done, int timeout_ms = 10000);
// Answers the library's notice pop-up that is open, or opens while events are handled, with
// `button`, and waits until it has gone; its message without markup, or a null string when none
// opened. Only a notice that lets its opener return (no nested loop) can be answered so.
QString AnswerNotice(const QString &button);
// Handles every pending event, deferred deletions included.
void Drain();
// Whether one of the lines contains `text`.
bool HasLine(const std::vector<std::string> &lines, const std::string &text);

} // namespace formtest

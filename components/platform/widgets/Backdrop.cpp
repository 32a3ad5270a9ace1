#include "Backdrop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// Room above and below the window: a dialog slides into place after it shows.
constexpr int kSlideRoom = 64;

// A translucent dialog window; menus, tool windows (the desktop pop-ups) and tips are left alone:
// they show over the tray or the desktop and change their size as they show.
bool translucentDialog(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->windowType() == Qt::Dialog
           && widget->testAttribute(Qt::WA_TranslucentBackground);
}

} // namespace

bool compositingManagerRunning()
{
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(
        xcb_connect(nullptr, &screen), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return true;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void *)> atom(
        xcb_intern_atom_reply(
            connection.get(),
            xcb_intern_atom(connection.get(), 0, uint16_t(name.size()), name.constData()), nullptr),
        std::free);
    if (!atom)
        return true;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, void (*)(void *)> owner(
        xcb_get_selection_owner_reply(
            connection.get(), xcb_get_selection_owner(connection.get(), atom->atom), nullptr),
        std::free);
    return !owner || owner->owner != XCB_NONE;
}

bool translucencyNeedsBackdrop()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && !compositingManagerRunning();
}

ScreenPicture grabScreen(QScreen *screen, const QRect &area)
{
    if (!screen)
        return {};
    const QRect shown = area & screen->geometry();
    const QPoint local = shown.topLeft() - screen->geometry().topLeft();
    return {screen->grabWindow(0, local.x(), local.y(), shown.width(), shown.height()),
            shown.topLeft()};
}

TranslucentBackdrops::TranslucentBackdrops(std::function<bool()> needed, QObject *parent)
    : QObject(parent)
    , m_needed(std::move(needed))
{}

QPixmap TranslucentBackdrops::picture(const QWidget *window) const
{
    const auto found = m_pictures.find(window);
    return found == m_pictures.end() ? QPixmap() : found->second.pixmap;
}

void TranslucentBackdrops::capture(QWidget *window)
{
    if (m_pictures.erase(window))
        disconnect(window, &QObject::destroyed, this, nullptr);
    if (!m_needed())
        return;
    ScreenPicture picture = grabScreen(
        window->screen(), window->frameGeometry().adjusted(0, -kSlideRoom, 0, kSlideRoom));
    if (picture.pixmap.isNull())
        return;
    m_pictures[window] = std::move(picture);
    // A window deleted while it shows takes its picture with it.
    connect(window, &QObject::destroyed, this, [this, window] { m_pictures.erase(window); });
}

bool TranslucentBackdrops::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window maps: the screen still shows what lies beneath it.
        if (translucentDialog(watched))
            capture(static_cast<QWidget *>(watched));
        break;
    case QEvent::Hide:
        if (m_pictures.erase(watched))
            disconnect(watched, &QObject::destroyed, this, nullptr);
        break;
    case QEvent::Move:
        // A window that moves keeps its content: its backdrop must be painted again.
        if (m_pictures.count(watched))
            static_cast<QWidget *>(watched)->update();
        break;
    case QEvent::Paint:
        if (const auto found = m_pictures.find(watched); found != m_pictures.end()) {
            auto *window = static_cast<QWidget *>(watched);
            QPainter painter(window);
            // Where the window is asked to be, not where the display has it yet.
            painter.drawPixmap(found->second.at - window->geometry().topLeft(),
                               found->second.pixmap);
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform

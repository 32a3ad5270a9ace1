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
        xcb_intern_atom_reply(connection.get(),
                              xcb_intern_atom(connection.get(), 0, uint16_t(name.size()),
                                              name.constData()),
                              nullptr),
        std::free);
    if (!atom)
        return true;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, void (*)(void *)> owner(
        xcb_get_selection_owner_reply(connection.get(),
                                      xcb_get_selection_owner(connection.get(), atom->atom),
                                      nullptr),
        std::free);
    return !owner || owner->owner != XCB_NONE;
}

bool translucencyNeedsBackdrop()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && !compositingManagerRunning();
}

Backdrop::Backdrop(QWidget *window, std::function<bool()> needed)
    : QObject(window)
    , m_window(window)
    , m_needed(std::move(needed))
{
    window->installEventFilter(this);
}

void Backdrop::capture()
{
    m_picture = QPixmap();
    QScreen *screen = m_window->screen();
    if (!screen || !m_needed())
        return;
    const QRect area = m_window->frameGeometry().adjusted(0, -kSlideRoom, 0, kSlideRoom)
                       & screen->geometry();
    const QPoint local = area.topLeft() - screen->geometry().topLeft();
    m_picture = screen->grabWindow(0, local.x(), local.y(), area.width(), area.height());
    m_pictureAt = area.topLeft();
}

bool Backdrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Show) {
        // Sent before the window maps: the screen still shows what lies beneath it.
        capture();
    } else if (event->type() == QEvent::Hide) {
        m_picture = QPixmap();
    } else if (event->type() == QEvent::Paint && !m_picture.isNull()) {
        QPainter painter(m_window);
        painter.drawPixmap(m_pictureAt - m_window->mapToGlobal(QPoint()), m_picture);
    }
    return false;
}

} // namespace platform

#include "QuickBackdrops.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QScreen>

#include <limits>

namespace {

// The screen's picture where the window showed, drawn where that place now lies in the window.
class BackdropItem : public QQuickPaintedItem
{
public:
    BackdropItem(QPixmap picture, QPoint at, QQuickItem *parent)
        : QQuickPaintedItem(parent)
        , m_picture(std::move(picture))
        , m_at(at)
    {}

    void paint(QPainter *painter) override
    {
        painter->drawPixmap(m_at - window()->position(), m_picture);
    }

private:
    QPixmap m_picture;
    QPoint m_at; // its top-left corner on the screen
};

} // namespace

QuickBackdrops::QuickBackdrops(std::function<bool()> needed, QObject *parent)
    : QObject(parent)
    , m_needed(std::move(needed))
{}

QQuickItem *QuickBackdrops::backdrop(const QQuickWindow *window) const
{
    const auto found = m_items.find(window);
    return found == m_items.end() ? nullptr : found->second;
}

void QuickBackdrops::release(QObject *window)
{
    const auto found = m_items.find(window);
    if (found == m_items.end())
        return;
    delete found->second;
    m_items.erase(found);
    disconnect(window, nullptr, this, nullptr);
}

void QuickBackdrops::capture(QQuickWindow *window)
{
    release(window);
    QScreen *screen = window->screen();
    if (!screen || !m_needed())
        return;
    const QRect area = window->geometry() & screen->geometry();
    const QPoint local = area.topLeft() - screen->geometry().topLeft();
    QPixmap picture = screen->grabWindow(0, local.x(), local.y(), area.width(), area.height());
    if (picture.isNull())
        return;
    auto *item = new BackdropItem(std::move(picture), area.topLeft(), window->contentItem());
    item->setZ(std::numeric_limits<qreal>::lowest());
    item->setSize(window->size());
    m_items[window] = item;
    connect(window, &QWindow::widthChanged, item, [item](int width) { item->setWidth(width); });
    connect(window, &QWindow::heightChanged, item, [item](int height) { item->setHeight(height); });
    // A window deleted while it shows takes its item with it (a child of its content).
    connect(window, &QObject::destroyed, this, [this, window] { m_items.erase(window); });
}

bool QuickBackdrops::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window maps: the screen still shows what lies beneath it.
        if (auto *window = qobject_cast<QQuickWindow *>(watched);
            window && window->color().alpha() < 255)
            capture(window);
        break;
    case QEvent::Hide:
        release(watched);
        break;
    case QEvent::Move:
        // A window that moves draws the screen's picture at its new place in the window.
        if (QQuickItem *item = backdrop(qobject_cast<QQuickWindow *>(watched)))
            item->update();
        break;
    default:
        break;
    }
    return false;
}

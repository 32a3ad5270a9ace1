#include "QuickBackdrops.h"

#include "Backdrop.h"

#include <QEvent>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QQuickWindow>

#include <limits>

namespace {

// The screen's picture where the window showed, drawn where that place now lies in the window.
class BackdropItem : public QQuickPaintedItem
{
public:
    BackdropItem(platform::ScreenPicture picture, QQuickItem *parent)
        : QQuickPaintedItem(parent)
        , m_picture(std::move(picture))
    {}

    void paint(QPainter *painter) override
    {
        painter->drawPixmap(m_picture.at - window()->position(), m_picture.pixmap);
    }

private:
    platform::ScreenPicture m_picture;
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
    if (!m_needed())
        return;
    platform::ScreenPicture picture = platform::grabScreen(window->screen(), window->geometry());
    if (picture.pixmap.isNull())
        return;
    auto *item = new BackdropItem(std::move(picture), window->contentItem());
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

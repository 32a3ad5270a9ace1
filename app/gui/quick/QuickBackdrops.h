// The QML windows of the friends pages (the add-friend window, the user card, the friend menu)
// are translucent around their panels for their drop shadows, which the desktop's compositing
// manager blends over what lies beneath. On an X display without one, their transparent pixels
// show black. `QuickBackdrops`, installed on the application, puts under the content of each
// translucent QML window, as it shows, the picture of the screen beneath it, as
// `platform::TranslucentBackdrops` does for the dialog widgets.
#pragma once

#include <QObject>

#include <functional>
#include <unordered_map>

class QQuickItem;
class QQuickWindow;

class QuickBackdrops : public QObject
{
public:
    // Paints under every translucent QML window that shows while `needed` holds.
    explicit QuickBackdrops(std::function<bool()> needed, QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The item that paints the picture under `window`'s content while it shows; null when none
    // does.
    QQuickItem *backdrop(const QQuickWindow *window) const;

private:
    void capture(QQuickWindow *window);
    void release(QObject *window);

    std::function<bool()> m_needed;
    std::unordered_map<const QObject *, QQuickItem *> m_items;
};

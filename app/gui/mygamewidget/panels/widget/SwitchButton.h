// What the drop-down switch buttons of a game page share: the button's frame of labels, its fold
// arrow look, its signal blocker and the menu of choices it opens.
#pragma once

#include "menu/KivMenu.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QObject;
class QPushButton;
class QSignalBlocker;
class QWidget;

namespace switchbutton {

struct Look
{
    QSize size;
    const char *objectName;
    // The folder of the arrow art under ":/svg/svg/mygame/".
    const char *artFolder;
    bool secondLabel;
};

struct Labels
{
    QLabel *main = nullptr;
    QLabel *second = nullptr; // none without a second label
};

// Fixes the button's size and name and lays out its labels; the arrow shows folded.
Labels build(QPushButton *button, const Look &look);
// The arrow's three state images, unfolded or folded.
void setUnfolded(QPushButton *button, const Look &look, bool unfolded);
// True blocks the button's signals; false restores the state from before the blocker was made.
void setSignalsBlocked(QSignalBlocker &blocker, bool blocked);
// Runs `emitReport` with the button's signals flowing: the blocker holds back the button's own
// clicks while its menu is open, never the choice it reports.
void report(QPushButton *button, const std::function<void()> &emitReport);
// `text` unchanged when it fits in `width` px of the menus' 14 px face, else elided on the right
// to `elideWidth`.
QString fitted(const QString &text, int width, int elideWidth);

// The menu point of the size, edition and DirectX menus: right edge and the bottom 32 px above
// the anchor's.
QPoint pointAbove(const QPoint &anchor, const QSize &sizeHint);

// A switch button's menu, rebuilt on every opening over the main window. While it is open and
// until panels::PanelTimings::menuUnblockMs after it hid, the button's signals are blocked.
class SwitchMenu
{
public:
    struct Row
    {
        QWidget *item; // the row's widget; the menu takes it
        std::function<void()> picked;
    };
    struct Hooks
    {
        std::function<void(bool)> setSignalsBlocked;
        std::function<void()> folded; // may be empty
    };

    // `context` (the view model) ends every handler with it.
    SwitchMenu(QObject *context, int rowWidth);
    ~SwitchMenu();

    // A one-line text row of 36 px, with its subtitle when there is one.
    static QWidget *textRow(const QString &text, const QString &subtitle = {});

    // Drops the earlier menu, adds the rows at the row width and shows the menu, without
    // waiting, at `place` (the menu's size hint).
    void open(const std::vector<Row> &rows, const std::function<QPoint(QSize)> &place,
              const Hooks &hooks, bool blackBackground = false);
    // The same, at the point of the size, edition and DirectX menus (pointAbove).
    void openAbove(const std::vector<Row> &rows, const QPoint &anchor, const Hooks &hooks);
    KivMenu *menu() const { return m_menu; }

    // The hooks of a switch view's delegate: its blocker, and the arrow folded on hide.
    template<class Delegate>
    static Hooks hooksOf(Delegate *delegate)
    {
        return {[delegate](bool blocked) { delegate->setSignalsBlocked(blocked); },
                [delegate] {
                    delegate->setUnfolded(false);
                }};
    }

private:
    QObject *m_context;
    int m_rowWidth;
    QPointer<KivMenu> m_menu;
};

} // namespace switchbutton

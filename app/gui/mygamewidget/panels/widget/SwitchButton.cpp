/*
 * Draws the drop-down buttons and runs the menu they open. build sets up the labels and the folded
 * arrow; SwitchMenu::open then fills a fresh menu, places it from its measured size and blocks the
 * button's signals through the caller's hooks. Hiding the menu folds the arrow at once and lifts
 * the block after a delay. A choice made while the block is on goes out through report, which
 * opens the block for just that call.
 */
#include "SwitchButton.h"

#include "PanelTimings.h"

#include "KivMainViewManager.h"
#include "KivSvgWidget.h"
#include "MainWindow.h"
#include "menu/KivMenu.h"
#include "menu/KivPopupMenu.h"

#include "LayoutUtil.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QWidgetAction>

namespace switchbutton {

namespace {

QLabel *newLabel(QWidget *parent, const char *colour)
{
    auto *label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 400; color: %1; "
                                        "background: transparent;")
                             .arg(QLatin1String(colour)));
    return label;
}

} // namespace

Labels build(QPushButton *button, const Look &look)
{
    button->setFixedSize(look.size);
    button->setObjectName(QLatin1String(look.objectName));
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addItem(Util::createFixedHSpacer(8, 0));
    Labels labels;
    labels.main = newLabel(button, "rgba(245, 245, 245, 1)");
    layout->addWidget(labels.main);
    if (look.secondLabel) {
        layout->addItem(Util::createFixedHSpacer(4, 25));
        labels.second = newLabel(button, "rgba(255, 245, 255, 0.5)");
        layout->addWidget(labels.second);
        layout->addItem(Util::createHSpacer(QSizePolicy::MinimumExpanding, 25));
    }
    // Must follow setObjectName, since the arrow's style rules select the button by its name.
    setUnfolded(button, look, false);
    return labels;
}

// With artFolder "x", the unfolded button at rest shows ":/svg/svg/mygame/x/unfold_normal.svg".
void setUnfolded(QPushButton *button, const Look &look, bool unfolded)
{
    const QString art = QStringLiteral(":/svg/svg/mygame/%1/%2_")
                            .arg(QLatin1String(look.artFolder),
                                 unfolded ? QStringLiteral("unfold") : QStringLiteral("fold"));
    const QString name = QLatin1String(look.objectName);
    button->setStyleSheet(QStringLiteral("#%1 {border-image: url(%2normal.svg);}"
                                         "#%1:hover {border-image: url(%2hover.svg);}"
                                         "#%1:pressed {border-image: url(%2press.svg);}")
                              .arg(name, art));
    button->style()->unpolish(button);
    button->style()->polish(button);
}

void setSignalsBlocked(QSignalBlocker &blocker, bool blocked)
{
    if (blocked)
        blocker.reblock();
    else
        blocker.unblock();
}

// The earlier block state is put back afterwards, whichever it was. `emitReport` runs
// synchronously and must not delete the button, which is used again after it.
void report(QPushButton *button, const std::function<void()> &emitReport)
{
    const bool blocked = button->blockSignals(false);
    emitReport();
    button->blockSignals(blocked);
}

// The two widths serve different steps. With width 100 and elideWidth 90, a text of 95 px stays
// whole, while one of 101 px is cut to fit 90. Measuring uses the font set here, not that of a
// widget, so a change of the menu font must be repeated here.
QString fitted(const QString &text, int width, int elideWidth)
{
    QFont font(QStringLiteral("Microsoft YaHei, Microsoft Sans Serif"));
    font.setWeight(QFont::Normal);
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, elideWidth);
}

// For an anchor at (300, 500) and a menu of 120 by 80 the result is (180, 452): the menu spans x
// 180 to 300 and y 452 to 532.
QPoint pointAbove(const QPoint &anchor, const QSize &sizeHint)
{
    return {anchor.x() - sizeHint.width(), anchor.y() - sizeHint.height() + 32};
}

SwitchMenu::SwitchMenu(QObject *context, int rowWidth)
    : m_context(context)
    , m_rowWidth(rowWidth)
{}

// The main window is the menu's parent, so the menu would otherwise outlive this object. The
// QPointer is null if the window has already deleted it.
SwitchMenu::~SwitchMenu()
{
    if (m_menu)
        m_menu->deleteLater();
}

QWidget *SwitchMenu::textRow(const QString &text, const QString &subtitle)
{
    return new KivPureTextMenuItem(text, subtitle, 36);
}

void SwitchMenu::open(const std::vector<Row> &rows, const std::function<QPoint(QSize)> &place,
                      const Hooks &hooks, bool blackBackground)
{
    // The old menu is cut off from the context before it goes, so that its hiding can no longer
    // fold the arrow or lift the block of the new one. deleteLater allows opening from within one
    // of the old menu's own handlers.
    if (m_menu) {
        m_menu->clear();
        QObject::disconnect(m_menu, nullptr, m_context, nullptr);
        m_menu->deleteLater();
    }
    m_menu = new KivMenu(getMainWindow());
    if (blackBackground)
        m_menu->setProperty("blackbackground", true);
    QObject::connect(m_menu, &QMenu::aboutToHide, m_context, [context = m_context, hooks] {
        // The timer is bound to the context and lapses if that is destroyed first. The hooks are
        // copied, so the caller's object need not last.
        QTimer::singleShot(panels::PanelTimings::current().menuUnblockMs, context,
                           [hooks] { hooks.setSignalsBlocked(false); });
        if (hooks.folded)
            hooks.folded();
    });
    for (const Row &row : rows) {
        auto *action = new QWidgetAction(m_menu);
        row.item->setFixedWidth(m_rowWidth);
        // The action takes ownership of the row widget, so each opening needs newly made rows.
        action->setDefaultWidget(row.item);
        QObject::connect(action, &QAction::triggered, m_context, row.picked);
        m_menu->addAction(action);
    }
    m_menu->setMinimumWidth(0);
    // Measured only after the rows are in at their fixed width, because `place` computes the
    // position from this size.
    const QSize size = m_menu->sizeHint();
    KivPopupMenu::popupAt(m_menu, place(size), size, KivPopupMenu::PopupOptions{true, true, true});
    // Until the menu hides, the click that dismisses it must not reach the button.
    hooks.setSignalsBlocked(true);
}

void SwitchMenu::openAbove(const std::vector<Row> &rows, const QPoint &anchor, const Hooks &hooks)
{
    open(
        rows, [anchor](const QSize &size) { return pointAbove(anchor, size); }, hooks);
}

} // namespace switchbutton

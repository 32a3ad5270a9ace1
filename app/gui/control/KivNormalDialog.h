// A frameless, translucent dialog with a rounded dark background and a content layout for the
// subclass. It deletes itself when closed, ignores Escape, moves when the player drags one of its
// drag widgets, and centres itself over its parent on `exec` when the main window exists.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QVector>

class QVBoxLayout;

class KivNormalDialog : public QDialog
{
public:
    explicit KivNormalDialog(QWidget *parent = nullptr);

    void addDragWidget(QWidget *widget);
    int exec() override;

    // Where `exec` puts a dialog of `size` over a parent with geometry `parent`.
    static QPoint centredOver(const QRect &parent, const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QVBoxLayout *contentLayout() const { return m_contentLayout; }

private:
    QVBoxLayout *m_contentLayout = nullptr;
    QVector<QWidget *> m_dragWidgets;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_pressCorner;
};

/*
 * Selects the framed look through DialogBase's protected constructor and sizes the close button
 * for it.
 */
#include "FullDialogBase.h"

#include <QPushButton>

FullDialogBase::FullDialogBase(QWidget *parent, int titleFontSize, int titleBarHeight,
                               const QMargins &titleMargins, Qt::Alignment titleAlignment,
                               MainWindow *mainWindow, bool fitToMainWindow)
    : DialogBase(parent, titleFontSize, titleBarHeight, titleMargins, titleAlignment, mainWindow,
                 fitToMainWindow, Look::Framed)
{
    closeButton()->setFixedSize(38, 29);
}

FullDialogBase::~FullDialogBase()
{
    qDebug("~FullDialogBase");
}

// Fixes the panel's size, not the dialog's; the overlay around the panel is not resized here.
void FullDialogBase::setContentSize(int width, int height)
{
    panel()->setFixedSize(width, height);
}

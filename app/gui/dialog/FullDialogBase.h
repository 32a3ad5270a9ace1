// A DialogBase drawn as the full-window themed frame: an image-framed panel and a 38 x 29
// back-arrow close button that rejects.
#pragma once

#include "DialogBase.h"

class FullDialogBase : public DialogBase
{
    Q_OBJECT

public:
    FullDialogBase(QWidget *parent, int titleFontSize, int titleBarHeight,
                   const QMargins &titleMargins, Qt::Alignment titleAlignment,
                   MainWindow *mainWindow, bool fitToMainWindow);
    ~FullDialogBase() override;

    void setContentSize(int width, int height);
};

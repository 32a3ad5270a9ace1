// The frame of the QR-code sign-in: a KivDialog with a transparent shadow layer, an optional arrow
// tip near its bottom edge, a top widget of fixed height, and a modal run centred on the screen
// that holds the mouse cursor.
#pragma once

#include "KivDialog.h"

class ArrowTip;

class KivQrCodeBaseDialog : public KivDialog
{
    Q_OBJECT

public:
    // A non-empty `tipText` gives the dialog a hidden arrow tip, placed from the dialog's size at
    // construction.
    KivQrCodeBaseDialog(QWidget *parent, int titleFontSize, int titleBarHeight,
                        const QMargins &titleMargins, Qt::Alignment titleAlignment,
                        const QString &tipText);
    ~KivQrCodeBaseDialog() override;

    void setTipVisible(bool visible);
    // As KivDialog's, and the widget keeps `height` and starts with an empty geometry.
    void setTopWidget(int height, QWidget *widget);

    ArrowTip *tip() const { return m_tip; }

public slots:
    // Centres the dialog on the cursor's screen, pops it in and runs it modally; 0 at once when
    // it is already visible.
    int centerOnCursorScreen();

private:
    QString m_tipText;
    ArrowTip *m_tip = nullptr;
};

/*
 * Frames the sign-in pages and runs them modally. The constructor prepares the optional tip, a
 * subclass then fills the frame and installs its top widget, and centerOnCursorScreen() comes last
 * because it centres the dialog from the size it has by then.
 */
#include "KivQrCodeBaseDialog.h"

#include "ArrowTip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtDebug>

KivQrCodeBaseDialog::KivQrCodeBaseDialog(QWidget *parent, int titleFontSize, int titleBarHeight,
                                         const QMargins &titleMargins,
                                         Qt::Alignment titleAlignment, const QString &tipText)
    : KivDialog(parent, titleFontSize, titleBarHeight, titleMargins, titleAlignment)
    , m_tipText(tipText)
{
    effectBackground()->setStyleSheet(
        QStringLiteral("#dialogEffectBackground{background: transparent;border-radius: 8px;}"));
    if (m_tipText.isEmpty())
        return;
    m_tip = newArrowTipKind3(m_tipText, this);
    // The width is fixed before the move below, which subtracts it: in a 480 px wide dialog a 150
    // px tip gets x = 480 - 150 - 210 = 120.
    m_tip->setFixedSize(m_tip->sizeHint().width(), 38);
    m_tip->hide();
    // The dialog's size now, before any page fixed it.
    m_tip->move(width() - m_tip->width() - 210, height() - 9);
}

KivQrCodeBaseDialog::~KivQrCodeBaseDialog()
{
    qDebug("~KivQrCodeBaseDialog");
}

void KivQrCodeBaseDialog::setTipVisible(bool visible)
{
    if (m_tip)
        m_tip->setVisible(visible);
}

void KivQrCodeBaseDialog::setTopWidget(int height, QWidget *widget)
{
    KivDialog::setTopWidget(height, widget);
    widget->setFixedHeight(height);
    widget->setGeometry(QRect());
}

int KivQrCodeBaseDialog::centerOnCursorScreen()
{
    // The 0 equals QDialog::Rejected, so a caller can't tell this case from a rejected run.
    if (isVisible())
        return 0;
    const QPoint cursor = QCursor::pos();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        if (area.contains(cursor)) {
            // On a screen that starts at x = 1920 and is 1920 wide, a 480 px dialog goes to 1920 +
            // 720 = 2640. If no screen contains the cursor, the dialog keeps its position.
            move(area.x() + (area.width() - width()) / 2,
                 area.y() + (area.height() - height()) / 2);
            adjustSize();
            break;
        }
    }
    placeTopWidget();
    popIn();
    return QDialog::exec();
}

/*
 * Shows one logo in a fixed 250 by 200 box, choosing the picture by edition number.
 */
#include "T8LogoWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

T8LogoWidget::T8LogoWidget(int edition, QWidget *parent)
    : QWidget(parent)
    , m_logo(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_logo->setFixedSize(250, 200);
    // Stretches the pixmap to the label without keeping its aspect, so art of another shape would
    // look distorted.
    m_logo->setScaledContents(true);
    m_logo->setPixmap(QPixmap(logoPath(edition)));
    layout->addWidget(m_logo);
}

QString T8LogoWidget::logoPath(int edition)
{
    switch (edition) {
    case 1:
        return QStringLiteral(":/tarnfell/icon/tarnfell/tarnfell_logo_ptr.png");
    case 2:
        return QStringLiteral(":/tarnfell/icon/tarnfell/tarnfell_logo_oct.png");
    // Any number other than 1 and 2 gets the general logo.
    default:
        return QStringLiteral(":/tarnfell/icon/tarnfell/tarnfell_logo.png");
    }
}

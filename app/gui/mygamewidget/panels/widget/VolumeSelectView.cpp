/*
 * Lays out a caption beside a fixed-width edition drop-down and relays the drop-down's reports as
 * selectChanged. Edition logic stays in the drop-down's view model, which both public calls reach.
 */
#include "VolumeSelectView.h"

#include "volumeswitch/VolumeSwitchLightArrowView.h"

#include "ControlStyle.h"
#include "LayoutUtil.h"
#include "ProcessUtil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

VolumeSelectView::VolumeSelectView(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QLabel(kivTr("game_volume"), this);
    title->setObjectName(QStringLiteral("sizeLabel"));
    // From Windows 10 on, %1 becomes the font-family rule; below that it is empty and the palette
    // gets the stylesheet's text colour too.
    const bool windows10 = Util::isWindows10OrGreater();
    title->setStyleSheet(
        QStringLiteral("#sizeLabel {color: rgba(245, 245, 245, 100%); "
                       "background: transparent; %1font-size: 14px; "
                       "font-weight: 400; line-height: 22px; text-align: left;}")
            .arg(windows10 ? QStringLiteral("font-family: \"Microsoft YaHei UI\"; ") : QString()));
    if (!windows10) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, QColor(245, 245, 245));
        title->setPalette(palette);
    }
    layout->addWidget(title);
    layout->addItem(Util::createFixedHSpacer(12, 25));
    auto *container = new QWidget(this);
    // Equals the 222 px width in the drop-down's own look; change both together.
    container->setFixedWidth(222);
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_switchView = new VolumeSwitchLightArrowView(
        container, {{QStringLiteral("gameId"), QString::number(m_gameId)}});
    column->addWidget(m_switchView);
    layout->addWidget(container);
    layout->addItem(Util::createFixedHSpacer(0, 25));
    // The drop-down shows its first edition inside its constructor, before this connection exists.
    // Later displays, such as those from switchTo() or updateContent(), are the ones relayed here.
    connect(m_switchView, &VolumeSwitchLightArrowView::pkgIndexChanged, this,
            &VolumeSelectView::selectChanged);
}

void VolumeSelectView::switchTo(int gameId)
{
    m_switchView->switchTo(gameId);
}

void VolumeSelectView::updateContent()
{
    m_switchView->viewModel().updateContent();
}

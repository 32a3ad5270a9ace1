/*
 * Displays the edition chosen by its view model and reports it by game id and table index; a click
 * opens the edition menu.
 */
#include "VolumeSwitchView.h"

#include <QDebug>
#include <QLabel>

namespace {
const switchbutton::Look kVolumeLook{{230, 26}, "VolumeSwitchView", "sizeswitch", true};
}

VolumeSwitchView::VolumeSwitchView(QWidget *parent, ViewParams params)
    : QPushButton(parent)
    , m_labels(switchbutton::build(this, kVolumeLook))
    , m_blocker(this)
{
    connect(this, &QPushButton::clicked, this, [this] {
        // On a 26 px high button the anchor is 113 px below the top and, at 230 px width, 32 px
        // past the right edge.
        m_viewModel->showMenu(mapToGlobal(QPoint(0, 0)) + QPoint(262, height() + 87));
        setUnfolded(true);
    });
    // Lifts the initial mute before setup() shows the first edition, so that display can be
    // reported.
    setSignalsBlocked(false);
    m_viewModel = std::make_shared<VolumeSwitchViewModel>(this);
    m_viewModel->setup(std::move(params));
}

VolumeSwitchView::~VolumeSwitchView()
{
    qDebug() << "~VolumeSwitchView";
}

void VolumeSwitchView::updateContent(int defaultIndex)
{
    m_viewModel->updateContent(defaultIndex);
}

void VolumeSwitchView::setSignalsBlocked(bool blocked)
{
    switchbutton::setSignalsBlocked(m_blocker, blocked);
}

void VolumeSwitchView::updateDisplayContent(const QString &title, int gameId, int index)
{
    m_labels.main->setText(title);
    switchbutton::report(this, [&] { emit pkgIndexChanged(gameId, index); });
}

void VolumeSwitchView::setUnfolded(bool unfolded)
{
    switchbutton::setUnfolded(this, kVolumeLook, unfolded);
}

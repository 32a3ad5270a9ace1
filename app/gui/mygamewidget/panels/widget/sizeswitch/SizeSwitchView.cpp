/*
 * Shows a package's description and size on the button and opens the package menu on a click.
 */
#include "SizeSwitchView.h"

#include <QDebug>
#include <QLabel>

namespace {
const switchbutton::Look kSizeLook{{230, 26}, "SizeSwitchView", "sizeswitch", true};
}

SizeSwitchView::SizeSwitchView(QWidget *parent, ViewParams params)
    : QPushButton(parent)
    , m_labels(switchbutton::build(this, kSizeLook))
    , m_blocker(this)
{
    connect(this, &QPushButton::clicked, this, [this] {
        // For a 26 px high button the anchor lies 149 px below its top edge.
        m_viewModel->showMenu(mapToGlobal(QPoint(0, 0)) + QPoint(262, height() + 123));
        setUnfolded(true);
    });
    // Has to precede setup(), whose first display would otherwise be reported while m_blocker
    // still mutes the button.
    setSignalsBlocked(false);
    m_viewModel = std::make_shared<SizeSwitchViewModel>(this);
    m_viewModel->setup(std::move(params));
}

SizeSwitchView::~SizeSwitchView()
{
    qDebug() << "~SizeSwitchView";
}

void SizeSwitchView::setSignalsBlocked(bool blocked)
{
    switchbutton::setSignalsBlocked(m_blocker, blocked);
}

void SizeSwitchView::updateDisplayContent(const QString &description, const QString &size)
{
    m_labels.main->setText(switchbutton::fitted(description, 202, 202));
    m_labels.second->setText(size);
    // The signal names no package, and a recommended fallback is reported just like a stored
    // choice.
    switchbutton::report(this, [this] { emit pkgIndexChanged(); });
}

void SizeSwitchView::setUnfolded(bool unfolded)
{
    switchbutton::setUnfolded(this, kSizeLook, unfolded);
}

/*
 * Forwards clicks to the view model's menu and turns the option it sends back into button text and
 * a dlcIndexChanged report.
 */
#include "DlcSwitchView.h"

#include <QDebug>
#include <QLabel>

namespace {
const switchbutton::Look kDlcLook{{230, 26}, "DlcSwitchView", "sizeswitch", true};
}

DlcSwitchView::DlcSwitchView(QWidget *parent, ViewParams params)
    : QPushButton(parent)
    , m_labels(switchbutton::build(this, kDlcLook))
    , m_blocker(this)
{
    connect(this, &QPushButton::clicked, this, [this] {
        // The anchor is 262 px right of the button's left edge, 32 px past a 230 px wide button.
        m_viewModel->showMenu(mapToGlobal(QPoint(0, 0)) + QPoint(262, height() + 10));
        setUnfolded(true);
    });
    // m_blocker mutes this button from its construction, so unblock before setup(), which already
    // shows and reports an option.
    setSignalsBlocked(false);
    m_viewModel = std::make_shared<DlcSwitchViewModel>(this);
    m_viewModel->setup(std::move(params));
}

DlcSwitchView::~DlcSwitchView()
{
    qDebug() << "~DlcSwitchView";
}

void DlcSwitchView::setSignalsBlocked(bool blocked)
{
    switchbutton::setSignalsBlocked(m_blocker, blocked);
}

void DlcSwitchView::updateDisplayContent(const QString &name, const QList<int> &contentIds,
                                         const QString &optionId)
{
    m_labels.main->setText(name);
    switchbutton::report(this, [&] { emit dlcIndexChanged(contentIds, optionId); });
}

void DlcSwitchView::setUnfolded(bool unfolded)
{
    switchbutton::setUnfolded(this, kDlcLook, unfolded);
}

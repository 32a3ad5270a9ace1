/*
 * Wraps the light-arrow edition button around its view model: clicks and switchTo() go in, and the
 * chosen edition comes back through updateDisplayContent(), which sets the text and reports the
 * game id.
 */
#include "VolumeSwitchLightArrowView.h"

#include <QDebug>
#include <QLabel>

#include <spdlog/spdlog.h>

namespace {
const switchbutton::Look kLightArrowLook{
    {222, 32}, "VolumeSwitchLightArrowView", "volumeswitch", false};
}

VolumeSwitchLightArrowView::VolumeSwitchLightArrowView(QWidget *parent, ViewParams)
    : QPushButton(parent)
    , m_labels(switchbutton::build(this, kLightArrowLook))
    , m_blocker(this)
{
    SPDLOG_INFO("[my] init VolumeSwitchLightArrowView");
    connect(this, &QPushButton::clicked, this, [this] {
        // With the 222 by 32 look the anchor is 32 px past the right edge and 4 px above the top
        // (32 - 36 = -4).
        m_viewModel->showMenu(mapToGlobal(QPoint(0, 0)) + QPoint(254, height() - 36));
        setUnfolded(true);
    });
    // The first updateContent() below already reports an edition, so the mute that m_blocker
    // starts with must end here.
    setSignalsBlocked(false);
    m_viewModel = std::make_shared<VolumeSwitchLightArrowViewModel>(this);
    m_viewModel->updateContent();
}

VolumeSwitchLightArrowView::~VolumeSwitchLightArrowView()
{
    qDebug() << "[my]~VolumeSwitchLightArrowView";
}

void VolumeSwitchLightArrowView::switchTo(int gameId)
{
    SPDLOG_INFO("[my] will switchTo gameId {}", gameId);
    // An unsupported id is dropped by the view model, so the text stays and nothing is reported.
    m_viewModel->switchContent(gameId);
}

void VolumeSwitchLightArrowView::setSignalsBlocked(bool blocked)
{
    switchbutton::setSignalsBlocked(m_blocker, blocked);
}

void VolumeSwitchLightArrowView::updateDisplayContent(const QString &title, int gameId)
{
    SPDLOG_INFO("[my] updateDisplayContent title {}, gameId {}", title.toStdString(), gameId);
    m_labels.main->setText(title);
    switchbutton::report(this, [&] { emit pkgIndexChanged(gameId); });
}

void VolumeSwitchLightArrowView::setUnfolded(bool unfolded)
{
    switchbutton::setUnfolded(this, kLightArrowLook, unfolded);
}

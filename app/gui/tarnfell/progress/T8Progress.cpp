/*
 * Stacks the text line over the bar and passes the view model's reports on to them: progress moves
 * both the bar and the figure, speed goes to the line alone.
 */
#include "T8Progress.h"

#include "T8ProgressBar.h"
#include "T8ProgressInfo.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

T8Progress::T8Progress(int edition, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<T8ProgressViewModel>(edition, this))
    , m_info(new T8ProgressInfo(edition, this))
    , m_bar(new T8ProgressBar(edition, this))
{
    setFixedHeight(82);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_info, 0, Qt::AlignHCenter);
    layout->addWidget(m_bar);
    // Comes last, so that a report made during setup finds both children in place.
    m_viewModel->setup();
}

T8Progress::~T8Progress() = default;

void T8Progress::setExtrasHidden(bool marksHidden, bool autoStartHidden)
{
    m_bar->setMarksHidden(marksHidden);
    m_info->setAutoStartHidden(autoStartHidden);
}

void T8Progress::onProgressUpdate(float progress, float percent, QString desc)
{
    m_bar->setProgressPercent(progress);
    // A zero `percent` falls back to `progress`: 45.3 with 0 shows 45.3%. The bar takes `progress`
    // in either case.
    m_info->showPercent(percent == 0 ? progress : percent, desc);
}

void T8Progress::onSpeedUpdate(QString text)
{
    m_info->showSpeed(text);
}

void T8Progress::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Fixing the width replaces the maximum the line set for itself: a 1600 px strip gives it
    // 1280.
    if (event->size() != event->oldSize())
        m_info->setFixedWidth(std::min(event->size().width(), 1280));
}

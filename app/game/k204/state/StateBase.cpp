#include "state/StateBase.h"

#include "K204Model.h"
#include "LauncherConfig.h"
#include "LauncherReport.h"
#include "LauncherTools.h"
#include "state/StateHost.h"
#include "utils/PipelineTiming.h"

#include <QDateTime>

#include <spdlog/spdlog.h>

StateBase::StateBase(StateHost *manager)
    : StateBase(manager, StateId::Idle, QStringLiteral("state idle"))
{}

StateBase::StateBase(StateHost *manager, int id, const QString &name, bool waitsForWorker)
    : m_id(id)
    , m_name(name)
    , m_waitsForWorker(waitsForWorker)
    , m_tools(LauncherTools::instance())
    , m_config(LauncherConfig::instanceOf(manager->edition()))
    , m_edition(manager->edition())
    , m_manager(manager)
{}

std::shared_ptr<K204Model> StateBase::model() const
{
    return K204Model::modelForEdition(m_edition);
}

void StateBase::report(const QString &text) const
{
    postLauncherReport(m_edition, QStringLiteral("LAUNCHER_STATE"), text);
}

void StateBase::enter()
{
    if (const auto title = model())
        emit title->sigStateEnter(m_id);
    SPDLOG_INFO("[State] enter {}", m_name.toStdString());
    report(QStringLiteral("[State] enter %1").arg(m_name));
}

bool StateBase::isActive() const
{
    return m_manager->isActive(this);
}

void StateBase::leave()
{
    m_left = true;
    if (const auto title = model())
        emit title->sigStateLeave(m_id);
    SPDLOG_INFO("[State] leave {}", m_name.toStdString());
    report(QStringLiteral("[State] leave %1").arg(m_name));
}

void StateBase::update()
{
    advanceDots(QDateTime::currentMSecsSinceEpoch());
}

void StateBase::advanceDots(qint64 nowMs)
{
    if (nowMs - m_lastDotsTick <= pipelinePeriodMs(PipelinePeriod::Dots))
        return;
    m_dots = (m_dots + 1) % 4;
    m_lastDotsTick = nowMs;
}

QString StateBase::dotsText() const
{
    return QString(m_dots, QLatin1Char('.'));
}

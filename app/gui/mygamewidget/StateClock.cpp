#include "StateClock.h"

#include <QDateTime>

namespace fsm {
namespace {

StateClock::Source &source()
{
    static StateClock::Source current;
    return current;
}

} // namespace

qint64 StateClock::nowMilliseconds()
{
    return source() ? source()() : QDateTime::currentMSecsSinceEpoch();
}

qint64 StateClock::nowSeconds()
{
    return nowMilliseconds() / 1000;
}

void StateClock::setSource(Source replacement)
{
    source() = std::move(replacement);
}

} // namespace fsm

#include "utils.h"

#include <QList>

#include <optional>

namespace Util {
namespace {

// The four numbers of a version text, or nothing when it does not have four parts.
std::optional<QList<int>> versionParts(QByteArray text)
{
    text.replace('w', QByteArray());
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 4)
        return std::nullopt;
    QList<int> numbers;
    for (const QByteArray &part : parts)
        numbers.append(part.toInt()); // not a number: 0
    return numbers;
}

int order(int first, int second)
{
    if (first > second)
        return kFirstNewer;
    return first < second ? kFirstOlderOrMalformed : kEqual;
}

} // namespace

QByteArray clientVersion()
{
    return QByteArrayLiteral("1.18.40.14");
}

QByteArray clientVersionTag()
{
    return 'w' + clientVersion();
}

int compareVersion(const QByteArray &first, const QByteArray &second)
{
    const auto a = versionParts(first);
    const auto b = versionParts(second);
    if (!a || !b)
        return kFirstOlderOrMalformed;
    for (int i = 0; i < 4; ++i) {
        if (const int result = order(a->at(i), b->at(i)); result != kEqual)
            return result;
    }
    return kEqual;
}

int compareClientVersion(const QByteArray &first, const QByteArray &second)
{
    const auto a = versionParts(first);
    const auto b = versionParts(second);
    if (!a || !b)
        return kFirstOlderOrMalformed;
    return order(a->at(3), b->at(3));
}

bool isHttpSuccess(int status)
{
    return status >= 200 && status <= 300;
}

} // namespace Util

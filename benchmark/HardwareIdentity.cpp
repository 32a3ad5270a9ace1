#include "HardwareIdentity.h"

#include <QCryptographicHash>

#include <cstdio>

namespace benchmark {

std::string identityText(const HardwareIdentity &identity)
{
    std::string text = "v3_";
    const std::pair<const char *, const std::string *> parts[] = {{"&DiskId=", &identity.diskId},
                                                                  {"&cpu=", &identity.cpu},
                                                                  {"&gpu=", &identity.gpu},
                                                                  {"&mem=", &identity.memory}};
    for (const auto &[name, value] : parts) {
        if (!value->empty())
            text += name + *value;
    }
    return text;
}

std::string md5Hex(const std::string &text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

std::string trimmedSerial(const std::string &serial)
{
    const char *const blanks = " \t\r\n";
    const auto first = serial.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return serial.substr(first, serial.find_last_not_of(blanks) - first + 1);
}

std::string scoresLine(const Scores &scores)
{
    char line[128];
    std::snprintf(line, sizeof line, "cpu:%d|%d,gpu:%d|%d,mem:%d|%d", static_cast<int>(scores.cpu),
                  scores.cores, static_cast<int>(scores.gpu), scores.videoMemoryMb,
                  static_cast<int>(scores.memory), scores.physicalMemoryMb);
    return line;
}

int recommendedLevel(const Scores &scores)
{
    const bool minimumsMet = scores.physicalMemoryMb > 12288 && scores.videoMemoryMb >= 1024
                             && scores.cores >= 6 && scores.cpu > 750.0f && scores.gpu > 2000.0f;
    if (!minimumsMet)
        return 0;
    const float total = scores.memory + scores.cpu + scores.gpu;
    if (total > 5500.0f)
        return 3;
    if (total > 4000.0f)
        return 2;
    if (total > 2500.0f)
        return 1;
    return 0;
}

} // namespace benchmark

// Captures what the code under test logs through the default logger, while it lives.
#pragma once

#include <QString>
#include <QStringList>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

class TestLog
{
public:
    TestLog()
        : m_previous(spdlog::default_logger())
    {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(m_stream);
        sink->set_pattern("%l|%v");
        auto logger = std::make_shared<spdlog::logger>("test", sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~TestLog() { spdlog::set_default_logger(m_previous); }

    // Every line as "<level>|<message>", e.g. "warning|qtMessageHandler x".
    QStringList lines() const
    {
        return QString::fromStdString(m_stream.str()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // How many lines hold `text`.
    int count(const QString &text) const { return lines().filter(text).size(); }

private:
    std::ostringstream m_stream;
    std::shared_ptr<spdlog::logger> m_previous;
};

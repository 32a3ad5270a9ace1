#include "SpdLog.h"

#include "File.h"

#include <QDir>
#include <QFileInfo>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr const char *kLoggerName = "logger";
constexpr const char *kPattern = "[%Y-%m-%d %H:%M:%S.%e][T=%t][%^%l%$][%s:%#] %v";

QString clientLogFile()
{
    return Util::File::writeLocation(Util::File::kLogs)
           + QStringLiteral("/ZorvaGamesInstallerLog.txt");
}

} // namespace

void initSpdLog(const SpdLogOptions &options)
{
    const QString file = options.filePath.isEmpty() ? clientLogFile() : options.filePath;
    QDir().mkpath(QFileInfo(file).absolutePath());
    const std::string path = file.toStdString();

    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stdout_color_sink_mt>()};
    try {
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            path, options.maxFileSize, options.maxFiles, false));
    } catch (const spdlog::spdlog_ex &e) {
        std::fprintf(stderr, "spdlog: file logging unavailable: %s\n", e.what());
    }

    // A second set-up (tests do that) replaces the earlier logger.
    spdlog::drop(kLoggerName);
    auto logger = std::make_shared<spdlog::logger>(kLoggerName, sinks.begin(), sinks.end());
    logger->set_formatter(std::make_unique<spdlog::pattern_formatter>(
        kPattern, spdlog::pattern_time_type::local, "\r\n"));
    spdlog::register_logger(logger);
    if (options.flushPeriodically) {
        logger->flush_on(spdlog::level::warn);
        spdlog::flush_every(std::chrono::seconds(3));
    }
    logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

void initCompanionSpdLog(const QString &filePath, bool flushPeriodically)
{
    SpdLogOptions options;
    options.filePath = filePath;
    options.maxFileSize = 5242880;
    options.flushPeriodically = flushPeriodically;
    initSpdLog(options);
}

void unInitSpdLog()
{
    SPDLOG_INFO("last line");
    flushSpdLog();
}

void flushSpdLog()
{
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger> &logger) { logger->flush(); });
}

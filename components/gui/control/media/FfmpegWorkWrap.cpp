/*
 * Forwards the engine's signals through lambdas bound to this object, so that a signal emitted on
 * another thread is queued to the thread this object lives in.
 */
#include "FfmpegWorkWrap.h"

#include "FfmpegWorkImpl.h"

FfmpegWorkWrap::FfmpegWorkWrap()
    : m_engine(FfmpegWorkImpl::instance())
{
    connect(m_engine, &FfmpegWorkImpl::sigDecodedVideoData, this,
            [this](const QImage &image) { emit sigDecodedVideoData(image); });
    connect(m_engine, &FfmpegWorkImpl::sigPlayStatusChanged, this,
            [this] { emit sigPlayStatusChanged(); });
}

FfmpegWorkWrap::~FfmpegWorkWrap()
{
    disconnect(m_engine, nullptr, this, nullptr);
}

void FfmpegWorkWrap::setUrl(const std::string &path)
{
    m_url = path;
    m_engine->setUrl(path);
}

// Writes sample blocks to an audio device from a decoding thread; a device whose write threw is
// never written again.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <mutex>

namespace media {

class AudioWriter
{
public:
    explicit AudioWriter(QIODevice *device)
        : m_device(device)
    {}

    void write(const QByteArray &block)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_valid || !m_device)
            return;
        try {
            m_device->write(block);
        } catch (...) {
            m_valid = false;
        }
    }

    void invalidate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_valid = false;
    }

private:
    QIODevice *m_device;
    std::mutex m_mutex;
    bool m_valid = true;
};

} // namespace media

// How the game page's widgets fetch their pictures and background videos: one downloader per
// file, whose answer reaches the receiver on the GUI thread while the receiver lives.
#pragma once

#include "Downloader.h"

#include <QObject>
#include <QPixmap>

#include <string>

// `slot` of `receiver` gets (success, address, bytes).
template <typename Receiver, typename Slot>
void fetchPicture(const std::string &address, Receiver *receiver, Slot slot)
{
    auto *downloader = new Util::Net::Downloader();
    QObject::connect(downloader, &Util::Net::Downloader::finishSig, receiver, slot);
    downloader->download(address, false);
}

// The same for a background video, in the downloader's download mode.
template <typename Receiver, typename Slot>
void fetchVideo(const std::string &address, Receiver *receiver, Slot slot)
{
    auto *downloader = new Util::Net::Downloader();
    QObject::connect(downloader, &Util::Net::Downloader::finishSig, receiver, slot);
    downloader->download(address, true);
}

// False when the bytes are no picture.
inline bool decodePicture(const std::string &bytes, QPixmap &picture)
{
    return picture.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), uint(bytes.size()));
}

/*
 * Registers itself as the desktop URL handler for its lifetime and collects the URLs in the order
 * they are opened.
 */
#include "LinkRecorder.h"

#include <QDesktopServices>

namespace {

const char *const kSchemes[] = {"http", "https", "file"};

} // namespace

LinkRecorder::LinkRecorder()
{
    // Qt calls the handler by the slot's name, so record must stay a slot with exactly that name.
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "record");
}

LinkRecorder::~LinkRecorder()
{
    // The handlers are process-wide; removing them gives later code the normal behaviour back.
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void LinkRecorder::record(const QUrl &url)
{
    m_urls << url;
}

// A peer that speaks the bus's frames by hand, for frames and connections the C client would
// never make.
#pragma once

#include "bus_internal.h"

#include <QByteArray>
#include <QString>

QString runtimeDir();
QByteArray socketPath(zg_hwnd hwnd);
// A connected socket to the window's socket path, -1 with errno on failure.
int connectTo(const QByteArray &path);
// A frame header (sequence number 1) for `target`, without its payload.
QByteArray frame(uint8_t type, uint32_t message, zg_hwnd target, uint32_t payloadSize = 0,
                 zg_wparam wParam = 0);
bool writeAll(int fd, const QByteArray &bytes);
// True once the other end has closed `fd` (it reads end of file within `timeoutMs`).
bool closedByPeer(int fd, int timeoutMs = 10000);

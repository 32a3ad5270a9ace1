// Scripted replies of the local platform server for the HTTP tests.
#pragma once

#include "DevServer.h"

inline DevServer::Reply reply(int status, const QByteArray &body,
                              QList<QPair<QByteArray, QByteArray>> headers = {},
                              const QString &hold = {})
{
    DevServer::Reply scripted;
    scripted.status = status;
    scripted.body = body;
    scripted.headers = std::move(headers);
    scripted.hold = hold;
    return scripted;
}

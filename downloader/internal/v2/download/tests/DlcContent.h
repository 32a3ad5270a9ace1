// Content 7 of app 70 for the tests that read the service and the manifests: version A
// (downloadable 11: folder "data" and "data/a.pak") with DLC 8 at version "1" (downloadable 13:
// "data" and "data/dlc.pak"), and version B (downloadable 12) that keeps A's file.
#pragma once

#include "DevServer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fetchrelay::download {

inline DevServer::Content generateDlcContent(DevServer &server)
{
    const auto files = [](const QString &name) {
        return QJsonArray{QJsonObject{{"name", "data"}, {"dir", true}},
                          QJsonObject{{"name", name}, {"size", 3000}}};
    };
    const QJsonObject dlc{{"content_id", 8},
                          {"version", "1"},
                          {"downloadable_id", 13},
                          {"files", files("data/dlc.pak")}};
    const QJsonObject a{{"version", "A"},
                        {"downloadable_id", 11},
                        {"files", files("data/a.pak")},
                        {"dlcs", QJsonArray{dlc}}};
    const QJsonObject b{{"version", "B"},
                        {"downloadable_id", 12},
                        {"base", "A"},
                        {"files", QJsonArray{QJsonObject{{"name", "data"}, {"dir", true}},
                                             QJsonObject{{"name", "data/a.pak"}, {"same", true}}}}};
    DevServer::ContentRequest request;
    request.description = QJsonObject{
        {"content_id", 7},      {"app_id", 70},          {"seed", 1},
        {"block_length", 1024}, {"blocks_per_chunk", 2}, {"versions", QJsonArray{a, b}}};
    return server.generateContent(request);
}

} // namespace fetchrelay::download

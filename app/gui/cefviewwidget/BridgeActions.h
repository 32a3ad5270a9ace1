// Bridge methods and query replies that several web views' tables share with the same behaviour.
// Each method takes the call's parameters (nothing when argument 0 is no JSON object), checks
// its required fields, and either raises the models' signal or logs the designed warning.
#pragma once

#include <QJsonObject>

#include <optional>

namespace bridge {

using Params = std::optional<QJsonObject>;

void syncGameOrder(const Params &params);
void postBindResult(const Params &params);
void postDiscussionSection(const Params &params);
void postClipboard(const Params &params);
void closeDialog();
void callDialog(const Params &params);

// {"token": the session's access token}.
QJsonObject tokenReply();
// The client's facts for "getPCInfo"; "sub_channel" only with `withSubChannel`, "terminal" only
// in a single-game channel package whose library is not released.
QJsonObject pcInfoReply(bool withSubChannel);

} // namespace bridge

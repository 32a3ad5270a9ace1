// The steps of the QR-code sign-in that the login window and the window-less model share: the
// status query and the user built from the exchange's reply.
#pragma once

#include "user_model.h"

#include <string>

class QrCodeLoginExchangeTokenResponse;
class QrCodeQueryResponse;

namespace QrCodeLogin {

// Service codes that end the polling of a code for good.
constexpr int kExpired = 1345;
constexpr int kCancelled = 1349;
constexpr int kPollBudget = 10;
// Status of a code on the phone.
constexpr int kScanned = 1;
constexpr int kConfirmed = 2;

// The status query: plain while no status is known (-1), else with "curr_status".
void Query(QrCodeQueryResponse &reply, const std::string &uuid, int lastStatus);

enum class UserError { None, Base64, Json };
// Fills `user` (kind 17) from the exchange's "user", with the "display_username" of its
// Base64 "client_data"; the error says which step failed, and `user` is then unchanged.
UserError MakeUser(const QrCodeLoginExchangeTokenResponse &reply, User &user);
// The string "display_username" of a Base64 JSON object (empty when it has none); the error says
// which step failed, and `name` is then unchanged.
UserError DisplayNameOf(const std::string &clientData, std::string &name);
// The user (kind 17, typed name = client name) of the exchange's "user" with `displayName`.
User ExchangedUser(const QrCodeLoginExchangeTokenResponse &reply, const std::string &displayName);

} // namespace QrCodeLogin

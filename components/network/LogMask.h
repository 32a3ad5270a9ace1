// Masking of credentials in log lines: addresses and reply texts may carry session ids, tokens,
// tickets and sign-in codes, and logs leave the machine with feedback.
#pragma once

#include <string>

// The mask that replaces a credential's value.
inline constexpr char kLogMask[] = "***";

// The values of the query parameters "token", "ws_token", "sid", "ticket", "code" and
// "create_guest_confirm_code" replaced by the mask.
std::string maskUrl(const std::string &url);

// The values of JSON members named "token", "ws_token", "sid", "ticket", "project_secret",
// "telvane_auth_token" and "varsk_encrypt_data" at any depth, and of "code" inside a "login_info"
// object, replaced by the mask, whatever the value's type (a whole object or array included).
// Names are compared with their escapes resolved. Everything else is kept byte for byte, so the
// text need not be valid JSON (a cut excerpt is masked as far as it goes).
std::string maskReply(const std::string &text);

// Every occurrence of `secret` in `text` replaced by the mask: for texts that carry a credential
// without a name beside it, such as a script that hands a token to a page. An empty secret masks
// nothing.
std::string maskSecret(const std::string &text, const std::string &secret);

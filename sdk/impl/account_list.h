// The remembered accounts as the game hears of them: {"accountList": [{"uid": id}, ...]} in
// jsoncpp's styled form (indentation 3, one member per line, a line feed at the end), in stored
// order, leaving out the QR-code accounts (login method 17) that have no token.
#pragma once

#include "tolv_model.h"

#include <string>
#include <vector>

std::string AccountListText(const std::vector<User> &users);

// What a click on an official account's button does, by the account's kind.
#pragma once

#include "GameEntryData.h"

#include <string>

class QWidget;

namespace socials {

// T8 title ids: the title's own button looks, no separator.
bool isT8Game(int gameId);
// Text-and-icon accounts of kinds 1 (customer service link), 4 (feedback) and 5 (student
// verification) are shown; others are not.
bool isShownTextIconKind(int kind);
// The click of a text-and-icon account: kind 1 opens the link (web links only) and reports the
// customer-service click; 4 opens the feedback window for `feedbackGameId`, reported the same;
// 5 starts the student verification when `verifies`, or the sign-in when signed out.
void runTextIconAction(const TextIconAccount &account, int kind, int feedbackGameId,
                       bool verifies);
// Opens a web address (http and https only).
void openWebLink(const std::string &address);

} // namespace socials

// The declared names of the download statuses and the game states, for the state machine's log
// lines. Each list holds the enumerators' identifiers in ascending order of value, without scope,
// so element i names value i; both lists come from the same macro lists as the enumerations.
#pragma once

#include "DownloadStatus.h"
#include "GameState.h"

#include <string>
#include <vector>

namespace fsm {

// 32 names, "None" to "RequiredResourcesComplete".
const std::vector<std::string> &downloadStatusNames();
// 5 names, "Loading" to "Offline".
const std::vector<std::string> &gameStateNames();

// The value's declared name; the empty text for a value that no enumerator has.
std::string enum_value_to_name(CGDownloadCode::DownloadStatus status);
std::string enum_value_to_name(ui::GameState state);

} // namespace fsm

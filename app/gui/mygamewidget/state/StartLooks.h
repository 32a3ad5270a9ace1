// The games whose process the state button does not follow after a start (id 136): their Start
// look is always the plain one, without the sign-in by code.
#pragma once

namespace fsm {

bool isUntrackedStart(int gameId);

} // namespace fsm

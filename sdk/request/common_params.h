// The parameters every request of the service carries, and the description of this machine that
// the device registration sends.
//
// The device probes report this Linux machine: "sv"/"system_version" is the kernel release cut
// to major.minor.patch, "device_name" the host name (at most 15 UTF-16 units), "resolution" the
// virtual desktop's width*height from the application's screens. A probe that yields nothing
// gives an empty entry and runs again on the next call; a non-empty text is kept for the process.
// The fixed texts ("Microsoft", "Computer", "pc_mode", "windows", "win_x64") are the service's
// vocabulary and stay as they are.
#pragma once

#include "tolv_request.h"

#include <string>

// Assigns the common parameters; the four optional ones only when their option is set.
void AddCommonParams(RequestParams &params);
// The nine entries of the device description.
RequestParams BuildDeviceInfoJson();
// The operating-system version text, computed once.
std::string GetOsVersionText();

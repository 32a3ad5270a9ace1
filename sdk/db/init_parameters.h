// The process-wide initialisation parameters: set by the core's init and options, reset at
// release. One lock guards them; readers get a copy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct InitParameters
{
    std::string game_id;
    std::string device_unique_id;
    std::string channel;
    std::string reserved; // the fourth text of init: stored, read by nothing
    bool debug = false;
    std::uintptr_t parent_window = 0;     // the game main window (option or search)
    std::uint64_t main_window_thread_id = 0; // the thread whose windows the search went through
    std::uint64_t ui_thread_id = 0;
    bool has_current_user = false;
};

InitParameters GetInitParameters();
// Changes the parameters under the lock.
void ModifyInitParameters(const std::function<void(InitParameters &)> &change);
// Empties every parameter.
void ResetInitParameters();

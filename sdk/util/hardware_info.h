// Facts about the machine and the game process: the serial number of the first physical disk
// that reports a usable one, the display scale of each monitor, the game's main window and the
// version of the game's executable. The readers take their facts from CurrentHostSources().
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Runs the drive readers over drives 0 to 7, from the one that `strategy` names on (0 identify
// data, 1 descriptor serial, 2 ATA identify; 3 or more reads nothing), and stops at the first
// reader that succeeds. The serial keeps its leading blanks; empty when none is usable, also
// when a reader's drives answered without one. Queries run one at a time.
std::string GetHardDriveSerial(int strategy);

// Refills the monitor list with each monitor's scale (mode size / rectangle size).
void EnumMonitors();
// The horizontal scale of the listed monitor holding `window`; 1.0 when it is not listed.
float GetWindowMonitorScale(std::uint64_t window);

// The game's main window (an X11 window id), stored by the core once it finds it; 0 before.
std::atomic<std::uint64_t> *GetGameWindowHandle();

// The version texts of an executable ("a.b.c.d"; empty when the file has none).
struct HostVersion
{
    std::string fileVersion;
    std::string productVersion;
};

// The versions of `exePath` from its "ZorvaVersion" note (the stand-in for a program's version
// resource); both empty without one.
HostVersion ReadHostVersion(const std::u16string &exePath);
// The game executable's versions, read on first use and kept for the process.
const HostVersion &GetHostVersion();
// The product version, else the file version, else "0" (the request parameter "gv").
std::string GetGameVersionText();

// Small system services of the library: the browser emulation value, the data folder, machine
// identifiers, file versions, the log-size limit, removal of a folder tree and opening an address
// in the user's browser. Paths use "/"; wide strings are UTF-16.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The embedded browser is the library's own web view, so there is no emulation value to write:
// always true.
bool SetBrowserEmulation();
// No Internet Explorer: -1 (logged as "ie ver[-1]").
int GetIEMajorVersion();

// The roaming application-data folder (CSIDL_APPDATA) is $XDG_DATA_HOME (else ~/.local/share);
// any other folder id gives an empty path.
constexpr int kFolderAppData = 0x001A;
std::u16string GetSpecialFolderPath(int folderId);
// "<application data>/Orlimar/Tolv/", created (mode 0700) when missing; empty when the
// application-data folder is unknown.
std::u16string GetDefaultDataPath();
// The data-folder option (the core's "tolv_option_data_path", a folder ending with "/") when it
// is set and names a folder, else GetDefaultDataPath().
std::u16string GetDataPath();
void SetDataPathOption(const std::string &folder);
// The full path of the game's executable.
std::u16string GetHostExePath();

// "a.b.c.d": a library's from its real file name, a program's from its version note; empty when
// the file has neither.
std::string GetFileVersionText(const std::u16string &file);
// Both texts split at "." into their non-empty parts: false when the counts differ or a part is
// not a decimal number; else the first differing part decides; equal texts give true.
bool IsVersionAtLeast(const std::string &current, const std::string &required);

// The device id: 32 lower-case hex digits of the MD5 of the disk serial (GetHardDriveSerial with
// `level`), else of the machine id (/etc/machine-id, else /var/lib/dbus/machine-id). False when
// neither was found; the id is then the digest of the empty text.
bool ReadMachineGuid(std::string &deviceId, int level);
// The MAC text ("%02X-..." of six bytes) and description of the first adapter that is not a
// PPP, TAP, VPN, Bluetooth or virtual one and has a real address; two empty texts when none.
std::pair<std::string, std::string> GetMacAddress();

// Empties the file when its size has reached `limit`; a missing file is created empty (0600).
void TruncateFileIfLarger(const std::string &path, std::int64_t limit);
// Deletes the folder's files and sub-folders, then the folder; a symbolic link is removed as a
// link and its target never entered. Single failures are skipped.
void DeleteFolderTree(std::u16string folder);
// The address as a log line may show it: no user information, and one "x" per character of
// every query value and of the fragment (pay and sign-in addresses carry tokens there).
std::string AddressForLog(const std::string &address);
// Opens an http or https address (blanks trimmed) with xdg-open, the address its one argument;
// anything else is logged (without its query's values) and not opened.
void SafeOpenUrl(const std::u16string &address, int showCommand);

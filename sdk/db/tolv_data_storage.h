// The stored records above the local database (users, devices, login preferences, the image
// cache) and the in-memory state beside them (device cache, current user, login-method cache).
//
// Every database operation runs on the database thread while its caller waits (RunDbTask);
// none may be called on that thread. A failed task leaves its error line in the log from the UI
// thread; the operations report failure only by their results (false, "", -1 or an empty
// record). When the database thread does not run they fail at once. Users' tokens are stored
// scrambled with the machine key. The in-memory state has one lock per item.
#pragma once

#include "local_db.h"
#include "tolv_model.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Runs `task` on the database thread with the one LocalDb; its result.
bool RunDbTask(std::function<bool(LocalDb &)> task);

// The scramble key used while the machine key is empty (a setting).
void SetScrambleFallback(const std::string &text);
// Exclusive or with the machine key, repeated; the same call scrambles and unscrambles.
void ScrambleToken(std::string &token);

bool SaveNeedAutoTokenLogin(bool value);
bool LoadNeedAutoTokenLogin(bool &value);
bool SaveUserPolicyState(bool value);
bool SaveRememberUilessLoginToken(bool value);
bool LoadRememberUilessLoginToken(bool &value);
bool SavePreviousLoginMethod(int method);
int LoadPreviousLoginMethod();
bool SaveDeviceInfoMd5(const std::string &md5);
std::string LoadDeviceInfoMd5();

// The device record through the device cache, which holds the open database's record.
bool LoadDeviceFromStorage(Device &device);
bool SaveDevice(const Device &device);
void ClearStoredDevice();
void HandleServiceCode(int code);
bool LoadPelvDevice(PelvDevice &device);
bool SavePelvDevice(const PelvDevice &device);

bool SaveStoredUser(const User &user);
bool SaveRecentUser(User &user, bool remember);
User LoadStoredUser(const std::string &id);
void LoadRecentUsers(std::vector<User> &users);
bool DeleteStoredUser(const std::string &id);
void UpdateCurrentUserRlStatus(int status);

bool SaveImageCache(const std::string &id, const std::string &bytes);
std::string LoadImageCache(const std::string &id);

void SetCurrentUser(const User &user);
bool GetCurrentUser(User &user);
void ClearCurrentUser();
void StoreLoginMethodsInCache(const LoginMethodsResponse &response);
bool GetCachedLoginMethods(LoginMethodsResponse &response);
void ClearLoginMethodsCache();

bool OpenLocalDb();
// Closes the database and empties the device cache.
bool CloseLocalDb();
bool ResetLocalDb();

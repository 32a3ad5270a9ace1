// Stand-in for the platform's game repair library: answers as a test scripts it.
#include "RepairStub.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The defaults answer with success on the calling thread, which is also what a reset brings back.
struct Script
{
    bool success = true;
    int code = 0;
    std::string message;
    bool own_thread = false;
};

// The lock covers the plain data only. It is never held while a callback or a join runs, since a
// callback may call back into these functions.
struct Stub
{
    std::mutex lock;
    Script script;            // guarded by lock, as the fields below
    bool failGetInstance = false;
    std::map<std::string, int> counts;
    int lastType = 0;
    std::string lastPath;
    std::thread answer;       // joined outside the lock
    int instance = 0;         // what GetInstance hands out
};

Stub &stub()
{
    static Stub *instance = new Stub; // the account library releases at its own exit
    return *instance;
}

void Count(const char *what)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    ++stub().counts[what];
}

// Moves the thread out under the lock and joins it after. An empty or already moved thread is not
// joinable, so a repeated call does nothing.
void JoinAnswer()
{
    std::thread answer;
    {
        std::lock_guard<std::mutex> lock(stub().lock);
        answer = std::move(stub().answer);
    }
    if (answer.joinable())
        answer.join();
}

} // namespace

extern "C" {

void *GetInstance(void)
{
    Count("GetInstance");
    std::lock_guard<std::mutex> lock(stub().lock);
    return stub().failGetInstance ? nullptr : &stub().instance;
}

// The return value tells only whether the question was accepted: a scripted failure still returns
// true and reaches the failure callback. A foreign instance gets false and no callback.
bool checkRepairStatus(void *instance, int, RepairSuccessCallback success,
                       RepairFailureCallback failure)
{
    Count("checkRepairStatus");
    if (instance != &stub().instance)
        return false;
    // Assigning over a thread that is still joinable would end the process, so the earlier one is
    // joined first.
    JoinAnswer();
    Script script;
    {
        std::lock_guard<std::mutex> lock(stub().lock);
        script = stub().script;
    }
    // Captures copies, because on its own thread the answer may outlive this call and a later
    // change of the script.
    auto answer = [script, success, failure] {
        if (script.success)
            success();
        else
            failure(script.code, script.message.c_str());
    };
    if (!script.own_thread) {
        answer();
        return true;
    }
    // Held until the handle is stored, so JoinAnswer cannot miss a thread that has just started.
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().answer = std::thread(answer);
    return true;
}

bool markContentCorrupt(void *instance, int type, const char *path)
{
    Count("markContentCorrupt");
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().lastType = type;
    stub().lastPath = path ? path : "";
    return instance == &stub().instance;
}

void ReleaseInstance(void **holder)
{
    Count("ReleaseInstance");
    JoinAnswer();
    if (holder)
        *holder = nullptr;
}

void repairStubScript(bool success, int code, const char *message, bool own_thread)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().script = {success, code, message ? message : "", own_thread};
}

void repairStubFailGetInstance(bool fail)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().failGetInstance = fail;
}

int repairStubCount(const char *what)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    const auto found = stub().counts.find(what ? what : "");
    return found == stub().counts.end() ? 0 : found->second;
}

int repairStubLastType(void)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    return stub().lastType;
}

// Hands out a copy, so a later markContentCorrupt leaves the returned text alone; the next call
// here replaces it.
const char *repairStubLastPath(void)
{
    static std::string path;
    std::lock_guard<std::mutex> lock(stub().lock);
    path = stub().lastPath;
    return path.c_str();
}

// Joins first, so that calls counted by a late callback are cleared as well.
void repairStubReset(void)
{
    JoinAnswer();
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().script = Script();
    stub().failGetInstance = false;
    stub().counts.clear();
    stub().lastType = 0;
    stub().lastPath.clear();
}

} // extern "C"

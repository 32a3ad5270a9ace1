// The stand-in as the K204 title's game client (placed as ".../Client/Binaries/Win64/tarnfell.exe"
// under an install folder). It takes the launcher's window from "-launcherWinId=N" on its command
// line and registers a top-level bus window of its own, class and title "tarnfell", at its first
// title step. Every text it receives is appended to "<program>.record" as a JSON line
// {"role": "command", "text": ...} and answered with 1. Steps:
//
//   launcher PAYLOAD     sends "send_message_to_launcher@<own window>;PAYLOAD" (the rest of the
//                        line) to the launcher's window as an 8-bit WM_SETTEXT, waiting at most
//                        2000 ms
//   launcher-plain PAYLOAD  the same without "@<own window>", as the title sends once the
//                        launcher knows its window
//   marker NAME          creates the file NAME in the install folder's
//                        "Client/Documents/Patch/Misc" ("extend_dl_done", ...)
//   wait-game N          serves its window until "send_message_to_game;N" (alone or followed by
//                        "|") has arrived; N "-" serves for good
#include "TitleSteps.h"

#include "JsonText.h"
#include "zgbus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Title
{
    std::string recordPath;
    zg_hwnd launcher = 0;
    zg_hwnd own = 0;
    std::string awaited; // the command text a wait-game step waits for
    bool seen = false;
};

Title &title()
{
    static Title state;
    return state;
}

[[noreturn]] void failTitle(const std::string &message)
{
    std::fprintf(stderr, "posthook: %s\n", message.c_str());
    std::exit(2);
}

void recordCommand(const std::string &text)
{
    const std::string line = "{\"role\": \"command\", \"text\": " + jsonText(text) + "}\n";
    const int fd
        = open(title().recordPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        failTitle("cannot write " + title().recordPath);
    close(fd);
}

zg_lresult titleProc(void *, const zg_msg *msg)
{
    if (msg->message != ZG_WM_SETTEXT || msg->lParam == 0)
        return zgbus_def_window_proc(msg);
    const std::string text(reinterpret_cast<const char *>(static_cast<intptr_t>(msg->lParam)));
    recordCommand(text);
    const std::string &awaited = title().awaited;
    if (!awaited.empty() && text.compare(0, awaited.size(), awaited) == 0
        && (text.size() == awaited.size() || text[awaited.size()] == '|'))
        title().seen = true;
    return 1;
}

void ensureWindow(const std::string &program, const std::vector<std::string> &argv)
{
    Title &state = title();
    if (state.own != 0)
        return;
    state.recordPath = program + ".record";
    const std::string option = "-launcherWinId=";
    for (const std::string &argument : argv) {
        if (argument.compare(0, option.size(), option) == 0)
            state.launcher = std::strtoull(argument.c_str() + option.size(), nullptr, 10);
    }
    zg_window_spec spec{};
    spec.kind = ZG_WINDOW_TOPLEVEL;
    spec.className = "tarnfell";
    spec.title = "tarnfell";
    spec.proc = titleProc;
    state.own = zgbus_create_window(&spec);
    if (state.own == 0) {
        const char *why = zgbus_failure_text();
        failTitle(std::string("cannot create the title window: ") + (why ? why : ""));
    }
}

void sendToLauncher(std::istringstream &words, bool withWindow)
{
    std::string payload;
    std::getline(words >> std::ws, payload);
    const std::string head = withWindow
                                 ? "send_message_to_launcher@" + std::to_string(title().own)
                                 : std::string("send_message_to_launcher");
    const std::string text = head + ";" + payload;
    zg_lresult result = 0;
    if (!zgbus_send_text(title().launcher, 0, text.c_str(), 2000, &result))
        std::fprintf(stderr, "posthook: send to the launcher failed: %u\n", zgbus_get_last_error());
}

void writeMarker(const std::string &program, std::istringstream &words)
{
    std::string name;
    if (!(words >> name) || name.find('/') != std::string::npos)
        failTitle("marker needs a file name");
    // The program lies in <install>/Client/Binaries/Win64.
    const std::filesystem::path install
        = std::filesystem::path(program).parent_path().parent_path().parent_path().parent_path();
    const std::filesystem::path folder = install / "Client" / "Documents" / "Patch" / "Misc";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream(folder / name).put('1');
}

void waitForGameCommand(std::istringstream &words)
{
    std::string code;
    if (!(words >> code))
        failTitle("wait-game needs a command code or -");
    Title &state = title();
    state.awaited = code == "-" ? std::string() : "send_message_to_game;" + code;
    state.seen = false;
    while (state.awaited.empty() || !state.seen) {
        zg_msg msg;
        if (zgbus_get_message(&msg, -1) == 1)
            zgbus_dispatch_message(&msg);
    }
    state.awaited.clear();
}

} // namespace

bool runTitleStep(const std::string &program, const std::vector<std::string> &argv,
                  const std::string &step, std::istringstream &words)
{
    if (step != "launcher" && step != "launcher-plain" && step != "marker" && step != "wait-game")
        return false;
    ensureWindow(program, argv);
    if (step == "launcher" || step == "launcher-plain")
        sendToLauncher(words, step == "launcher");
    else if (step == "marker")
        writeMarker(program, words);
    else
        waitForGameCommand(words);
    return true;
}

// Stands in, in tests, for the programs the platform starts and waits for: the post-update
// program, installers, install scripts, uninstallers and the launcher.
//
// Without a script it writes its working folder and its arguments, one per line, to
// "posthook-record.txt" in the working folder, and exits 0.
//
// Its script is the file "<program>.script" beside the running copy ("<program>" is the copy's
// own path, so place copies, not links). The script holds one step per line, words separated by
// blanks; empty lines and lines beginning with "#" are skipped. The steps run in order:
//
//   record           appends one JSON line to "<program>.record" beside the copy:
//                    {"role": "main" or "child", "argv": [...], "cwd": ..., "pid": ...,
//                     "ppid": ..., "pgid": ..., "compat_layer": value of __COMPAT_LAYER or null}
//   wait-usr1        waits for SIGUSR1 (blocked from the start: one sent early is not lost)
//   child STEPS...   starts a child copy (same process group, standard streams on /dev/null)
//                    that waits until this process has ended and it has its new parent, then
//                    runs the rest of the line as its own steps, and exits 0 unless they say
//                    otherwise
//   exit CODE        exits with CODE (-1 arrives as 255)
//   signal SIG       dies by the signal SIG: a number, or a name with or without "SIG"
//   show VISIBLE WIDTH CLOSE
//                    the window of the "window" step below, served from a thread of its own
//                    while the steps go on
//   start PATH       starts the program at PATH (relative to this copy's folder), standard
//                    streams on /dev/null, and does not wait for it: a launcher starting its game
//   channel KEY [answer N | no-answer | hang]
//                    registers on the client's main window-message channel under KEY with the
//                    lowest free index; it answers every ping, only the first N, none, or hangs
//                    at the first one. Every message received and every request's result is
//                    appended as one line to "<program>.channel" (the channel game's lines: the
//                    registration as "main=<result>:<index>", a ticket as "main 14 ... ticket=")
//   repair GAMEID    registers the game's client window on the repair channel ("repair=<result>")
//   request WORDS    sends a channel request in the channel game's words: "ticket 0" (plain),
//                    "ticket 101" (QR code), "switch TEXT", "web GAMEID COMMAND", "corrupt JSON",
//                    "check", "pong"
//   window VISIBLE WIDTH CLOSE
//                    shows a top-level bus window (VISIBLE 0 or 1, WIDTH pixels wide, 100 high)
//                    and serves it for good; CLOSE "exit" ends the process with 0 on WM_CLOSE
//                    (SC_CLOSE leads there too), "ignore" ignores WM_CLOSE and WM_QUIT alike
//
// As the K204 title client it also knows the steps of TitleSteps.cpp; copies that run at the same
// time meet through the file steps of FileSteps.cpp ("touch PATH", "await PATH MS").
//
// As the client's installer it is started with the single argument "/verysilent": it first
// writes the marker "<program>.installed" beside the copy (its working folder on one line), then
// goes on as above, so that a script beside it can record and choose the exit code.
//
// At the end of its steps a process exits 0. A step it does not know, or a record it cannot
// write, ends it with code 2 and a line on standard error. As the launcher it is placed as
// "ZorvaGamesLauncher" with a script such as "record" and "exit 1": the record shows that
// "--reRootPath=<folder>" arrived as one argument.
//
// As the launcher creating an install folder, started with "--rootPath=<folder>" as one argument
// and with ZG_ROOT_PATH_SCRIPT set to "DELAY_MS CODE MAKE", it appends its record line, waits
// DELAY_MS, then with MAKE "writable" removes a regular file standing where the folder's parent
// should be and creates the parent and the folder (this works when the tests run as root too),
// with MAKE "blocked" leaves everything as it is, and exits with CODE. Its script is not read.
#include "FileSteps.h"
#include "JsonText.h"
#include "TitleSteps.h"
#include "zgbus.h"

#include "ChannelClient.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kScriptError = 2;
constexpr int kParentEnded = SIGUSR2;

struct Process
{
    std::vector<std::string> argv;
    std::string program;
    const char *role = "main";
};

// Whether the process joined a channel, whose window threads then run until its end.
bool g_onChannels = false;

// Ends the process with `code`; one on the channels skips the static destructors, which would
// meet the channel's window threads still running.
[[noreturn]] void endProcess(int code)
{
    if (g_onChannels)
        _exit(code);
    std::exit(code);
}

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "posthook: %s\n", message.c_str());
    endProcess(kScriptError);
}

void record(const Process &self)
{
    std::string line = "{\"role\": " + jsonText(self.role) + ", \"argv\": [";
    for (size_t i = 0; i < self.argv.size(); ++i)
        line += (i ? ", " : "") + jsonText(self.argv[i]);
    std::error_code error;
    line += "], \"cwd\": " + jsonText(std::filesystem::current_path(error).string());
    line += ", \"pid\": " + std::to_string(getpid()) + ", \"ppid\": " + std::to_string(getppid())
            + ", \"pgid\": " + std::to_string(getpgrp()) + ", \"compat_layer\": ";
    const char *compatLayer = std::getenv("__COMPAT_LAYER");
    line += (compatLayer ? jsonText(compatLayer) : std::string("null")) + "}\n";
    // One append of the whole line, so that a parent's and a child's lines never interleave.
    const std::string path = self.program + ".record";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        fail("cannot write " + path + ": " + std::strerror(errno));
    close(fd);
}

int signalNumber(std::string name)
{
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
        return std::atoi(name.c_str());
    if (name.rfind("SIG", 0) == 0)
        name.erase(0, 3);
    static const std::pair<const char *, int> kNames[] = {
        {"HUP", SIGHUP},   {"INT", SIGINT},   {"QUIT", SIGQUIT}, {"ABRT", SIGABRT},
        {"KILL", SIGKILL}, {"SEGV", SIGSEGV}, {"TERM", SIGTERM}, {"USR1", SIGUSR1},
        {"USR2", SIGUSR2}};
    for (const auto &[known, number] : kNames) {
        if (name == known)
            return number;
    }
    return 0;
}

[[noreturn]] void dieBy(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal); // a signal that does not end a process
}

void waitFor(int signal)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    int received = 0;
    while (sigwait(&set, &received) != 0) {
    }
}

void quietStreams()
{
    const int null = open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    for (int fd = 0; fd < 3; ++fd)
        dup2(null, fd);
    if (null > 2)
        close(null);
}

// The parent-death signal arrives once the parent has ended and this process has its new
// parent (the subreaper, else init); it stays pending while blocked, so it is never missed.
void waitForParentEnd(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, kParentEnded);
    if (getppid() == parent)
        waitFor(kParentEnded);
}

void runSteps(Process &self, std::istringstream &words);

zg_lresult windowProc(void *exitOnClose, const zg_msg *msg)
{
    if (msg->message == ZG_WM_CLOSE) {
        // _exit: the window may be served by a thread of its own beside the channel's threads.
        if (exitOnClose != nullptr)
            _exit(0);
        return 0;
    }
    return zgbus_def_window_proc(msg);
}

void createWindow(std::istringstream &words)
{
    int visible = -1;
    int width = -1;
    std::string close;
    if (!(words >> visible >> width >> close) || (visible != 0 && visible != 1) || width < 0
        || (close != "exit" && close != "ignore"))
        fail("window needs VISIBLE (0 or 1), WIDTH and exit or ignore");
    static int exitOnClose = 1;
    zg_window_spec spec{};
    spec.kind = ZG_WINDOW_TOPLEVEL;
    spec.className = "posthook";
    spec.title = "posthook";
    spec.visible = visible;
    spec.rect = {0, 0, width, 100};
    spec.proc = windowProc;
    spec.user = close == "exit" ? &exitOnClose : nullptr;
    if (zgbus_create_window(&spec) == 0) {
        const char *why = zgbus_failure_text();
        fail(std::string("cannot create a window: ") + (why ? why : ""));
    }
}

// Serves the calling thread's windows for good.
[[noreturn]] void serveWindows()
{
    for (;;) {
        zg_msg msg;
        if (zgbus_get_message(&msg, -1) == 1)
            zgbus_dispatch_message(&msg);
    }
}

[[noreturn]] void showWindow(std::istringstream &words)
{
    createWindow(words);
    serveWindows();
}

void startChild(Process &self, std::istringstream &words)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        fail(std::string("cannot fork: ") + std::strerror(errno));
    if (pid > 0) {
        words.setstate(std::ios::eofbit); // the rest of the line is the child's
        return;
    }
    quietStreams();
    waitForParentEnd(parent);
    self.role = "child";
    runSteps(self, words);
    endProcess(0);
}

// The window of a "show" step, created and served on a thread of its own; the steps go on once
// it exists.
void showWindowAside(std::istringstream &words)
{
    std::string rest;
    std::getline(words, rest);
    std::promise<void> created;
    std::thread([&created, rest] {
        std::istringstream own(rest);
        createWindow(own);
        created.set_value();
        serveWindows();
    }).detach();
    created.get_future().wait();
}

void startProgram(const Process &self, std::istringstream &words)
{
    std::string relative;
    if (!(words >> relative))
        fail("start needs a program path");
    const std::string program
        = (std::filesystem::path(self.program).parent_path() / relative).lexically_normal().string();
    const pid_t pid = fork();
    if (pid < 0)
        fail(std::string("cannot fork: ") + std::strerror(errno));
    if (pid > 0)
        return;
    quietStreams();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
    _exit(127);
}

// The client's window-message channels, as the channel game plays them; its lines go to
// "<program>.channel".
void appendChannelLine(const std::string &path, const std::string &text)
{
    const std::string line = text + '\n';
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        fail("cannot write " + path + ": " + std::strerror(errno));
    close(fd);
}

void useChannelFile(const Process &self)
{
    if (g_onChannels)
        return;
    g_onChannels = true;
    const std::string path = self.program + ".channel";
    channelclient::setOutput([path](const std::string &line) { appendChannelLine(path, line); });
}

void joinMainChannel(const Process &self, std::istringstream &words)
{
    std::string key;
    if (!(words >> key))
        fail("channel needs a key");
    channelclient::PingAnswers answers;
    std::string mode;
    if (words >> mode) {
        if (mode == "no-answer") {
            answers.answer = false;
        } else if (mode == "hang") {
            answers.hang = true;
        } else if (mode != "answer" || !(words >> answers.left) || answers.left < 0) {
            fail("channel takes answer N, no-answer or hang");
        }
    }
    useChannelFile(self);
    channelclient::setPingAnswers(answers);
    appendChannelLine(self.program + ".channel", channelclient::registerMain(key));
}

void joinRepairChannel(const Process &self, std::istringstream &words)
{
    int gameId = 0;
    if (!(words >> gameId))
        fail("repair needs a game id");
    useChannelFile(self);
    appendChannelLine(self.program + ".channel", channelclient::registerRepair(gameId));
}

void sendChannelRequest(const Process &self, std::istringstream &words)
{
    std::string command;
    if (!(words >> command))
        fail("request needs a command");
    useChannelFile(self);
    channelclient::request(command, words);
}

// The steps of the channels, the window aside and the program start; false for another step.
bool runChannelStep(const Process &self, const std::string &step, std::istringstream &words)
{
    if (step == "show")
        showWindowAside(words);
    else if (step == "start")
        startProgram(self, words);
    else if (step == "channel")
        joinMainChannel(self, words);
    else if (step == "repair")
        joinRepairChannel(self, words);
    else if (step == "request")
        sendChannelRequest(self, words);
    else
        return false;
    return true;
}

void runStep(Process &self, const std::string &step, std::istringstream &words)
{
    std::string argument;
    if (step == "record") {
        record(self);
    } else if (step == "wait-usr1") {
        waitFor(SIGUSR1);
    } else if (step == "child") {
        startChild(self, words);
    } else if (step == "window") {
        showWindow(words);
    } else if (step == "exit") {
        char *end = nullptr;
        const long code = (words >> argument) ? std::strtol(argument.c_str(), &end, 10) : 0;
        if (end == nullptr || *end != '\0' || end == argument.c_str())
            fail("exit needs a code, not \"" + argument + "\"");
        endProcess(static_cast<int>(code));
    } else if (step == "signal") {
        const int number = (words >> argument) ? signalNumber(argument) : 0;
        if (number <= 0 || number >= NSIG)
            fail("signal needs a signal number or name");
        dieBy(number);
    } else if (!runTitleStep(self.program, self.argv, step, words)
               && !runFileStep(self.program, step, words)) {
        fail("unknown step \"" + step + "\"");
    }
}

void runSteps(Process &self, std::istringstream &words)
{
    std::string step;
    while (words >> step) {
        if (!runChannelStep(self, step, words))
            runStep(self, step, words);
    }
}

int runScript(Process &self, std::ifstream &script)
{
    std::string line;
    while (std::getline(script, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        runSteps(self, words);
    }
    return 0;
}

int writeDefaultRecord(const Process &self)
{
    std::ofstream out("posthook-record.txt");
    out << std::filesystem::current_path().string() << '\n';
    for (size_t i = 1; i < self.argv.size(); ++i)
        out << self.argv[i] << '\n';
    return out ? 0 : 1;
}

// The installer's marker (see above); a marker it cannot write ends it with code 2.
void markInstallerRun(const Process &self)
{
    if (self.argv.size() != 2 || self.argv[1] != "/verysilent")
        return;
    const std::string path = self.program + ".installed";
    std::error_code error;
    std::ofstream marker(path, std::ios::trunc);
    marker << std::filesystem::current_path(error).string() << '\n';
    if (!marker.flush())
        fail("cannot write " + path);
}

} // namespace

// The folder of a "--rootPath=<folder>" argument, or empty.
std::string rootPathArgument(const Process &self)
{
    static const std::string option = "--rootPath=";
    for (size_t i = 1; i < self.argv.size(); ++i) {
        if (self.argv[i].rfind(option, 0) == 0)
            return self.argv[i].substr(option.size());
    }
    return {};
}

// The launcher's folder creation as ZG_ROOT_PATH_SCRIPT scripts it (see above).
[[noreturn]] void createRootPath(const Process &self, const std::string &folder,
                                 const char *script)
{
    std::istringstream words(script);
    long delayMs = 0;
    int code = 0;
    std::string make;
    if (!(words >> delayMs >> code >> make) || delayMs < 0
        || (make != "writable" && make != "blocked"))
        fail("ZG_ROOT_PATH_SCRIPT needs DELAY_MS CODE writable|blocked");
    record(self);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (make == "writable") {
        const std::filesystem::path target(folder);
        std::error_code error;
        if (std::filesystem::is_regular_file(target.parent_path(), error))
            std::filesystem::remove(target.parent_path(), error);
        std::filesystem::create_directories(target, error);
        if (error)
            fail("cannot create " + folder + ": " + error.message());
    }
    endProcess(code);
}

int main(int argc, char **argv)
{
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGUSR1);
    sigaddset(&waited, kParentEnded);
    sigprocmask(SIG_BLOCK, &waited, nullptr);

    Process self;
    self.argv.assign(argv, argv + argc);
    std::error_code error;
    self.program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const std::string rootPath = rootPathArgument(self);
    if (const char *rootPathScript = std::getenv("ZG_ROOT_PATH_SCRIPT");
        rootPathScript && !rootPath.empty())
        createRootPath(self, rootPath, rootPathScript);
    markInstallerRun(self);
    std::ifstream script(self.program + ".script");
    if (self.program.empty() || !script)
        return writeDefaultRecord(self);
    endProcess(runScript(self, script));
}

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
//   window VISIBLE WIDTH CLOSE
//                    shows a top-level bus window (VISIBLE 0 or 1, WIDTH pixels wide, 100 high)
//                    and serves it for good; CLOSE "exit" ends the process with 0 on WM_CLOSE
//                    (SC_CLOSE leads there too), "ignore" ignores WM_CLOSE and WM_QUIT alike
//
// As the K204 title client it also knows the steps of TitleSteps.cpp.
//
// At the end of its steps a process exits 0. A step it does not know, or a record it cannot
// write, ends it with code 2 and a line on standard error. As the launcher it is placed as
// "ZorvaGamesLauncher" with a script such as "record" and "exit 1": the record shows that
// "--reRootPath=<folder>" arrived as one argument.
#include "JsonText.h"
#include "TitleSteps.h"
#include "zgbus.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "posthook: %s\n", message.c_str());
    std::exit(kScriptError);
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
        if (exitOnClose != nullptr)
            std::exit(0);
        return 0;
    }
    return zgbus_def_window_proc(msg);
}

[[noreturn]] void showWindow(std::istringstream &words)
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
    for (;;) {
        zg_msg msg;
        if (zgbus_get_message(&msg, -1) == 1)
            zgbus_dispatch_message(&msg);
    }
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
    std::exit(0);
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
        std::exit(static_cast<int>(code));
    } else if (step == "signal") {
        const int number = (words >> argument) ? signalNumber(argument) : 0;
        if (number <= 0 || number >= NSIG)
            fail("signal needs a signal number or name");
        dieBy(number);
    } else if (!runTitleStep(self.program, self.argv, step, words)) {
        fail("unknown step \"" + step + "\"");
    }
}

void runSteps(Process &self, std::istringstream &words)
{
    std::string step;
    while (words >> step)
        runStep(self, step, words);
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

} // namespace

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
    std::ifstream script(self.program + ".script");
    if (self.program.empty() || !script)
        return writeDefaultRecord(self);
    return runScript(self, script);
}

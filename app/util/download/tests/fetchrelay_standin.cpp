// A stand-in for the downloader program: records its arguments, working folder and the relay
// token of its environment in "<its folder>/starts/<monotonic ns>-<pid>", then waits until it is
// ended. The record appears whole (written aside, then renamed).
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    std::string folder(self, std::size_t(length));
    folder = folder.substr(0, folder.rfind('/')) + "/starts";
    ::mkdir(folder.c_str(), 0700);

    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char name[64];
    std::snprintf(name, sizeof name, "%020lld-%d",
                  static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, int(::getpid()));
    const std::string record = folder + "/" + name;
    const std::string aside = record + ".part";

    FILE *file = std::fopen(aside.c_str(), "w");
    if (!file)
        return 1;
    char cwd[PATH_MAX] = {};
    std::fprintf(file, "cwd=%s\n", ::getcwd(cwd, sizeof cwd) ? cwd : "");
    const char *token = std::getenv("ZORVA_IPC_TOKEN");
    std::fprintf(file, "token=%s\n", token ? token : "<unset>");
    for (int i = 1; i < argc; ++i)
        std::fprintf(file, "%s\n", argv[i]);
    std::fclose(file);
    std::rename(aside.c_str(), record.c_str());

    for (;;)
        ::pause();
}

// Stands in for the post-update program in tests: writes its arguments and working folder, one
// per line, to "posthook-record.txt" in the working folder, then exits.
#include <filesystem>
#include <fstream>

int main(int argc, char **argv)
{
    std::ofstream record("posthook-record.txt");
    record << std::filesystem::current_path().string() << '\n';
    for (int i = 1; i < argc; ++i)
        record << argv[i] << '\n';
    return record ? 0 : 1;
}

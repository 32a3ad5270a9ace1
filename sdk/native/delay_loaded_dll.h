// Stand-in for the delay-load mechanism: a library that the account library binds on first use
// is loaded from the account library's own folder by absolute path (never a search), and all of
// its entry points are resolved at once, so a missing library or entry point is a result.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class DelayLoadedDll
{
public:
    // Loads `file_name` from the folder of the account library and resolves every name of
    // `imports` into `addresses` (same order). False, with nothing kept, when the file or a name
    // is missing. A library once loaded stays loaded.
    static bool LoadAllImports(const std::string &file_name,
                               std::initializer_list<const char *> imports,
                               std::vector<void *> &addresses);
    // The absolute path of `file_name` in the account library's folder.
    static std::string PathBeside(const std::string &file_name);
};

// The system's file system with chosen calls failing with a chosen errno, for tests of the
// guarded operations and their callers.
#pragma once

#include "FileSystem.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fetchrelay::common {

// The system's file system, with chosen calls failing with a chosen errno: a rule names the
// operation, a path suffix and how many calls it fails (-1: all).
class FaultyFileSystem final : public FileSystem
{
public:
    struct Rule
    {
        std::string op, suffix;
        int err;
        int times = -1;
    };
    // Rules are tried in the order they were added, so with two rules for the same call the
    // earlier one applies until its count is spent.
    void fail(Rule rule) { rules.push_back(std::move(rule)); }
    // Counts calls that went through injected(), whether they then failed or not: open, mkdir,
    // rename and remove. Any other name gives 0.
    int calls(const std::string &op) const { return counts.count(op) ? counts.at(op) : 0; }
    // Runs ahead of the rule check, so it also sees an open that a rule then fails. A test can
    // change the file at `path` just before it is opened.
    std::function<void(const std::string &path)> beforeOpen;

    Result<File> open(const std::string &path, int flags, unsigned perm) override
    {
        if (beforeOpen)
            beforeOpen(path);
        if (Error err = injected("open", path))
            return err;
        return real.open(path, flags, perm);
    }
    Error mkdir(const std::string &path, unsigned perm) override
    {
        if (Error err = injected("mkdir", path))
            return err;
        return real.mkdir(path, perm);
    }
    Error rename(const std::string &o, const std::string &n) override
    {
        // The suffix is matched against the new name; a rule that gives the old name does not
        // fire.
        if (Error err = injected("rename", n))
            return err;
        return real.rename(o, n);
    }
    Error remove(const std::string &path) override
    {
        if (Error err = injected("remove", path))
            return err;
        return real.remove(path);
    }
    // From here on the operations go straight to the real file system: no rule can fail them and
    // calls() does not count them.
    Result<FileInfo> lstat(const std::string &path) override { return real.lstat(path); }
    Result<FileInfo> stat(const std::string &path) override { return real.stat(path); }
    Result<std::vector<std::string>> readDir(const std::string &path) override
    {
        return real.readDir(path);
    }
    Result<DiskSize> diskSize(const std::string &path) override { return real.diskSize(path); }
    Error sync(File &file) override { return real.sync(file); }
    Error syncDir(const std::string &path) override { return real.syncDir(path); }

private:
    Error injected(const std::string &op, const std::string &path)
    {
        ++counts[op];
        for (Rule &rule : rules) {
            // The size test comes first because the subtraction would wrap around for a path
            // shorter than the suffix. For "/g/a.patch" and ".patch" the comparison starts at 10 -
            // 6 = 4. An empty suffix matches any path.
            const bool matches
                = rule.op == op && path.size() >= rule.suffix.size()
                  && path.compare(path.size() - rule.suffix.size(), rule.suffix.size(), rule.suffix)
                         == 0;
            // A count of 0 means the rule is spent, and the search goes on to later rules. With
            // `times` 2 the first two matching calls fail and the third reaches the real file
            // system; a negative count is never lowered.
            if (matches && rule.times != 0) {
                if (rule.times > 0)
                    --rule.times;
                return osError(op, path, rule.err);
            }
        }
        return {};
    }
    FileSystem &real = osFileSystem();
    std::vector<Rule> rules;
    std::map<std::string, int> counts;
};

} // namespace fetchrelay::common

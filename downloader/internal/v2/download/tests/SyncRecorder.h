// The system's file system that records the syncs and moves made through it, in order, as
// "sync <file>", "move <from> <to>" and "sync dir <folder>".
#pragma once

#include "PassThroughFileSystem.h"

#include <mutex>
#include <string>
#include <vector>

namespace fetchrelay::download {

class SyncRecorder final : public PassThroughFileSystem
{
public:
    Error sync(File &file) override
    {
        record("sync " + file.path());
        return real.sync(file);
    }
    Error syncDir(const std::string &p) override
    {
        record("sync dir " + p);
        return real.syncDir(p);
    }
    Error rename(const std::string &o, const std::string &n) override
    {
        record("move " + o + " " + n);
        return real.rename(o, n);
    }
    std::vector<std::string> steps() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_steps;
    }
    // Every move onto `target` was of a temporary file synced before it, and the folder was
    // synced after it; at least one such move was made.
    bool replacedDurably(const std::string &target) const
    {
        const std::vector<std::string> all = steps();
        const std::string folder = target.substr(0, target.find_last_of('/'));
        const std::string suffix = " " + target;
        int moves = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::string &step = all[i];
            if (step.rfind("move ", 0) != 0 || step.size() <= suffix.size()
                || step.compare(step.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string tmp = step.substr(5, step.size() - 5 - suffix.size());
            if (i == 0 || all[i - 1] != "sync " + tmp)
                return false;
            if (i + 1 == all.size() || all[i + 1] != "sync dir " + folder)
                return false;
            ++moves;
        }
        return moves > 0;
    }

private:
    void record(std::string step)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.push_back(std::move(step));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_steps;
};

} // namespace fetchrelay::download

// The acceleration library runs one job for the whole process: one listener, a cancel that ends
// every job, block names without an edition. So one edition's download has the library at a
// time; another edition's download waits for its turn. Any thread.
#pragma once

#include <QMutex>

class DownloadTurn
{
public:
    static DownloadTurn &instance();

    // True when no edition has the library or `edition` has it already; it has it from then on.
    bool take(int edition);
    // Gives the library back, when `edition` has it.
    void release(int edition);
    // The edition that has the library; -1 for none.
    int holder() const;

private:
    DownloadTurn() = default;

    mutable QMutex m_lock;
    int m_holder = -1;
};

// The benchmark program: classifies its command line and runs one form. The benchmark form
// measures the machine once per hardware identity and writes ID, Setting and scores into
// benchmark.ini of the given directory; the report form uploads files. Nothing is returned: the
// caller learns the outcome from benchmark.ini only.
#pragma once

#include "HardwareIdentity.h"
#include "IniFile.h"

#include <string>

namespace benchmark {

class Measurements;
class ReportClock;

// The benchmark state of one run over one directory (ending in '/').
class BenchmarkContext
{
public:
    BenchmarkContext(std::string directory, Measurements &measurements);

    // Loads benchmark.ini and computes the identity; true when the stored ID equals it.
    bool checkIdentity();
    // Unless `unchanged`: writes the new ID, measures, then writes Setting and scores.
    void run(bool unchanged);

    const HardwareIdentity &identity() const { return m_identity; }

private:
    std::string settingsPath() const { return m_directory + "benchmark.ini"; }

    std::string m_directory;
    Measurements &m_measurements;
    IniFile m_settings;
    HardwareIdentity m_identity;
    std::string m_storedId;
    int m_level = 1;
    std::string m_scores;
};

void runBenchmarkApp(const std::string &commandLine, Measurements &measurements,
                     const ReportClock &clock);

} // namespace benchmark

// benchmark: measures the machine into benchmark.ini of a directory, or uploads a report. The
// caller learns the outcome from that file only: the exit code is always 0.
#include "BenchmarkApp.h"
#include "CommandLine.h"
#include "MachineMeasurements.h"
#include "ReportForm.h"

int main(int argc, char **argv)
{
    benchmark::MachineMeasurements machine;
    benchmark::runBenchmarkApp(benchmark::rebuildCommandLine(argc, argv), machine,
                               benchmark::ReportClock::real());
    return 0;
}

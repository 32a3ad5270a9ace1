// The benchmark's command line, classified by its shape.
//
// The program's whole line holds exactly four double quotes: the program path, then the options
// word, then a quoted text. Nothing after the fourth quote is the benchmark form (the quoted text
// is the directory of benchmark.ini); anything after it is the report form (the quoted text is
// the file list, followed by the basic information and the parent process id). Any other line
// selects no form.
#pragma once

#include <cstdint>
#include <string>

namespace benchmark {

enum class Form { None, Benchmark, Report };

struct CommandLine
{
    Form form = Form::None;
    std::string options;   // the first word after the program path
    std::string directory; // benchmark form: ends in exactly one '/'
    std::string fileList;  // report form: paths joined by '|'
    std::string basicInfo; // report form
    std::uint32_t parentPid = 0;
};

// The line the program was started with, as Windows would report it: argv[0] and argv[2] in
// double quotes, the other arguments bare, joined by blanks. An argument that holds a double
// quote changes the count of quotes, and so the line selects no form.
std::string rebuildCommandLine(int argc, const char *const *argv);

CommandLine parseCommandLine(const std::string &line);

} // namespace benchmark

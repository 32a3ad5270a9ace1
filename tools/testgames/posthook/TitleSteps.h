// The K204 title client's steps of the game stand-in (see TitleSteps.cpp).
#pragma once

#include <sstream>
#include <string>
#include <vector>

// Runs `step` when it is a title step and returns true; false leaves it to the other steps.
// `program` is the running copy's path, `argv` the command line.
bool runTitleStep(const std::string &program, const std::vector<std::string> &argv,
                  const std::string &step, std::istringstream &words);

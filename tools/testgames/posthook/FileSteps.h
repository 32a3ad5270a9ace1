// The stand-in's steps that meet other copies through files (see FileSteps.cpp).
#pragma once

#include <sstream>
#include <string>

// Runs `step` when it is a file step and returns true; false leaves it to the other steps.
// `program` is the running copy's path.
bool runFileStep(const std::string &program, const std::string &step, std::istringstream &words);

// Short English texts for the platform's web API result codes, for the debug log.
#pragma once

#include <string>

// "Message[<code>]: <description>", with "Unknown error." for codes without a description.
std::string getServerErrorMessage(int code);

#include "ServerErrorMessage.h"

#include <utility>

std::string getServerErrorMessage(int code)
{
    static const std::pair<int, const char *> kDescriptions[] = {
        {200, "Success."},        {201, "Failed."},
        {500, "Server error."},   {1000, "Server logic error"},
        {1002, "Params error."},  {2003, "Token expired."},
        {2004, "Illegal login."}, {2005, "Kicked out by other user."},
    };
    const char *description = "Unknown error.";
    for (const auto &[known, text] : kDescriptions) {
        if (known == code)
            description = text;
    }
    return "Message[" + std::to_string(code) + "]: " + description;
}

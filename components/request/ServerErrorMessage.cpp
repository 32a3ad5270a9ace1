#include "ServerErrorMessage.h"

std::string getServerErrorMessage(int code)
{
    const char *description = "Unknown error.";
    switch (code) {
    case 200: description = "Success."; break;
    case 201: description = "Failed."; break;
    case 500: description = "Server error."; break;
    case 1000: description = "Server logic error"; break;
    case 1002: description = "Params error."; break;
    case 2003: description = "Token expired."; break;
    case 2004: description = "Illegal login."; break;
    case 2005: description = "Kicked out by other user."; break;
    }
    return "Message[" + std::to_string(code) + "]: " + description;
}

// The service program: its run, then _exit.
#include "main.h"

#include <unistd.h>

int main()
{
    _exit(service::run());
}

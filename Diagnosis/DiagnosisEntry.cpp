// The prerequisite installer: its run, then _exit (an installer left running keeps no thread of
// ours alive).
#include "main.h"

#include <unistd.h>

int main()
{
    _exit(diagnosis::run());
}

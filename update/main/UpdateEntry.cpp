// The self-updater program: its run, then _exit, never through static destructors.
#include "main.h"

#include <unistd.h>

int main(int argc, char *argv[])
{
    _exit(update::run(argc, argv));
}

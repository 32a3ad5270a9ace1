// The launcher program: its run, then _exit, never through static destructors.
#include "main.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    _exit(launcher::run(std::vector<std::string>(argv + 1, argv + argc)));
}

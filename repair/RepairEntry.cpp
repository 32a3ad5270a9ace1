// The repair program: its run, then _exit.
#include "main.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    _exit(repair::run(std::vector<std::string>(argv + 1, argv + argc)));
}

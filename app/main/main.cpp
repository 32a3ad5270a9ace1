/*
 * Hands over to clientMain, which the entry tests also call in-process, and returns its exit code.
 */
#include "ClientEntry.h"

int main(int argc, char **argv)
{
    return clientMain(argc, argv);
}

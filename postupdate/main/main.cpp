// The post-update program ZorvaGamesPostUpdate.
#include "main/PostUpdateRun.h"

int main(int argc, char *argv[])
{
    return postupdate::run(argc, argv);
}

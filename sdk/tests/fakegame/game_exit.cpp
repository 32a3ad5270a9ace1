// A game that loads libtolv.so from the folder given as its argument, initialises it and returns
// from main while the library is initialised. Its exit code is 0 when the library came up, 4
// when init failed and the game ran on.
#include "fake_game.h"
#include "tolv_library.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <library folder> <data folder>\n", argv[0]);
        return 2;
    }
    TolvLibrary library(argv[1], builtConfigFile());
    if (!library.loaded()) {
        std::fprintf(stderr, "%s\n", library.error().c_str());
        return 3;
    }
    static FakeGame game; // outlives the library's last callbacks at exit
    library.SetOption("tolv_option_data_path", argv[2]);
    Tolv::CTolv_Interface *facade = library.Create_Interface();
    if (library.init(facade, "123", "udid-1", &game, 0) != 1) {
        // Without a display: a window member refuses and the messages still run.
        library.UserCenter(facade, 0, 0);
        library.PumpMessages(0);
        return 4;
    }
    library.PumpMessages(0);
    return 0;
}

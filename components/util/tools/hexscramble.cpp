// Build tool: writes a file scrambled as the client's resources ship ("HEX_" form, the shipped
// key). Usage: hexscramble <input> <output>
#include "HexValue.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: hexscramble <input> <output>\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << "hexscramble: cannot read " << argv[1] << '\n';
        return 1;
    }
    const std::string plain((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << Util::encodeHexValue(plain, Util::shippedHexValueKey());
    output.close();
    if (!output) {
        std::cerr << "hexscramble: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}

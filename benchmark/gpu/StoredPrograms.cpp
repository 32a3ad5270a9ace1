/*
 * Turns a program id into a view of its embedded bytes; nothing is copied.
 */
#include "StoredPrograms.h"

#include "psh107.h"
#include "psh108.h"
#include "psh109.h"
#include "psh110.h"

namespace gpu {

std::string_view storedProgram(int id)
{
    const auto text = [](const unsigned char* bytes, std::size_t size) {
        // The extra byte takes in the zero after the text, which callers see as the last
        // character.
        return std::string_view(reinterpret_cast<const char*>(bytes), size + 1);
    };
    switch (id) {
    case 107: return text(psh107, psh107_size);
    case 108: return text(psh108, psh108_size);
    case 109: return text(psh109, psh109_size);
    case 110: return text(psh110, psh110_size);
    default: return {};
    }
}

} // namespace gpu

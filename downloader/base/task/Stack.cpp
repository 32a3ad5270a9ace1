/*
 * Collects the calling thread's return addresses with glibc's backtrace and turns those behind the
 * skipped frames into lines of text.
 */
#include "Stack.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace fetchrelay {

std::string captureStack(int skip)
{
    void *frames[64];
    const int count = ::backtrace(frames, 64);
    // Frame 0 is captureStack itself, so skip = 2 starts the text at frame 3.
    const int first = 1 + skip; // this function
    if (count <= first)
        return {};
    // backtrace_symbols returns one malloc'ed block for the array and its strings, so a single
    // free releases both.
    std::unique_ptr<char *, decltype(&std::free)> symbols(
        ::backtrace_symbols(frames + first, count - first), &std::free);
    if (!symbols)
        return {};
    std::string text;
    for (int i = 0; i < count - first; ++i) {
        text += '\t';
        text += symbols.get()[i];
        text += '\n';
    }
    return text;
}

} // namespace fetchrelay

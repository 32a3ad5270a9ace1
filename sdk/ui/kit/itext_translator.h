// The window kit's text translator: controls whose layout names a text id ("textid") show what
// the translator gives for it.
#pragma once

#include <string>

namespace Tolv_DuiLib {

class ITextTranslator
{
public:
    virtual ~ITextTranslator() = default;
    // Makes `code` the current language; whether texts of that language are held.
    virtual bool SetLanguage(const std::u16string &code) = 0;
    // Sets (or replaces) the text of `id` in language `code`.
    virtual void AddText(const std::u16string &code, const std::u16string &id,
                         const std::u16string &text) = 0;
    // The text of `id` in the current language; empty when missing. The flag (true from the
    // window kit, false from the core) does not change the result.
    virtual std::u16string Translate(const std::u16string &id, bool flag) = 0;
};

} // namespace Tolv_DuiLib

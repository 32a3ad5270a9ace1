// The window kit's text translator interface: controls whose layout names a text id ask it for
// their text. Wide strings are UTF-16.
#pragma once

#include <string>

namespace Tolv_DuiLib {

class ITextTranslator
{
public:
    virtual ~ITextTranslator() = default;
    // Makes `code` the current language; whether a table for it is held.
    virtual bool SetLanguage(const std::u16string &code) = 0;
    // Sets (or replaces) the text of `id` in the language `code`.
    virtual void AddText(const std::u16string &code, const std::u16string &id,
                         const std::u16string &text) = 0;
    // The text of `id` in the current language. The kit passes true, the core false; the flag
    // does not change the result.
    virtual std::u16string Translate(const std::u16string &id, bool from_kit) = 0;
};

} // namespace Tolv_DuiLib

// The declared names of enumeration values without hand-written tables: the compiler's text of a
// template's own signature names the value it was instantiated with, either as the enumerator's
// qualified name or, for a value that no enumerator declares, as a cast of a number.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The enumerator's name in `signature`, the text of __PRETTY_FUNCTION__ inside
// enumValueNameOf<E, V>() as GCC writes it: "... [with E = ui::LangDesc; E V =
// ui::LangDesc::germany;
// ...]" gives "germany", "... E V = (ui::LangDesc)-14 ..." gives the empty text, as does a text
// without "E V = ".
std::string enum_value_name_from_signature(const char *signature);

namespace detail {

template<class E, E V>
const char *enumValueSignature()
{
    return __PRETTY_FUNCTION__;
}

template<class E, int N, int... I>
std::vector<std::string> enumValueNames(std::integer_sequence<int, I...>)
{
    std::vector<std::string> names;
    for (std::string name :
         {enum_value_name_from_signature(enumValueSignature<E, static_cast<E>(I - N)>())...}) {
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace detail

// The declared name of V, without its qualification; empty when no enumerator of E has V.
template<class E, E V>
std::string get_enum_value_name()
{
    return enum_value_name_from_signature(detail::enumValueSignature<E, V>());
}

// The names of the declared values among -N to N - 1, in ascending order of value; for an
// enumeration whose values are exactly 0 to N - 1, entry v names value v.
template<class E, int N>
std::vector<std::string> get_enum_value_names()
{
    static_assert(N > 0, "probe at least one value");
    return detail::enumValueNames<E, N>(std::make_integer_sequence<int, 2 * N>{});
}

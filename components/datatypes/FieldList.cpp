#include "FieldList.h"

namespace jsonfields {

void Reader::count(const char *key, int &field) const
{
    if (const nlohmann::json *value = findField(m_object, key)) {
        if (!value->is_array())
            throwNotArray(*value);
        field = static_cast<int>(value->size());
    }
}

void Writer::count(const char *key, int field) const
{
    nlohmann::json &slot = memberSlot(m_object, key);
    slot = nlohmann::json::array();
    for (int i = 0; i < field; ++i)
        appendSlot(slot) = nlohmann::json::object();
}

} // namespace jsonfields

#include "MessageDetailModel.h"

void MessageDetailModel::clearUserData()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_details.clear();
}

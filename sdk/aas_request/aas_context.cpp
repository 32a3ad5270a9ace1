#include "aas_context.h"

namespace Tolv {
namespace AAS {

AASContext &AASContext::GetInstance()
{
    static AASContext context;
    return context;
}

AASContextValues AASContext::Get() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_values;
}

void AASContext::Update(const std::function<void(AASContextValues &)> &change)
{
    std::lock_guard<std::mutex> lock(m_lock);
    change(m_values);
}

std::string WithTrailingSlash(const std::string &host)
{
    if (host.empty() || host.back() == '/')
        return host;
    return host + '/';
}

} // namespace AAS
} // namespace Tolv

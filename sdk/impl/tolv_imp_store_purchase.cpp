#include "qlog.h"
#include "store_purchase.h"
#include "tolv_imp.h"

#include <atomic>

namespace {

constexpr const char kStorePurchaseSource[] = "impl\\tolv_imp";

std::atomic<StorePurchaseBinding *> g_storePurchase{nullptr};

} // namespace

void CTolvImp::SetStorePurchaseBinding(StorePurchaseBinding *binding)
{
    g_storePurchase = binding;
}

void CTolvImp::DaskPayPurchase(const std::string &text)
{
    StorePurchaseBinding *binding = g_storePurchase;
    if (binding && binding->LoadLibraryAndCheckVersion() && binding->Init()) {
        binding->Purchase(text);
        return;
    }
    qbase::LogPrintHooked(6, kStorePurchaseSource, __LINE__, "Cannot pay by Dask");
}

/*
 * Shutting down cuts the connections made from the model's own signals.
 */
#include "FreePhysicalMemoryModel.h"

void FreePhysicalMemoryModel::uninit()
{
    disconnect(this, nullptr, nullptr, nullptr);
}

// The manager's log lines ("[aas] …", level 15).
#pragma once

#include "qlog.h"

#define AasLog(...) qbase::LogPrint(15, "aas\\aas_mgr_imp", __LINE__, __VA_ARGS__)

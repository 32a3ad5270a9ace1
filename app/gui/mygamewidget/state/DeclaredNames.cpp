#include "DeclaredNames.h"

namespace fsm {
namespace {

#define ZG_NAME(name) #name,
// Built during static initialisation, before main.
const std::vector<std::string> kDownloadStatusNames = {ZG_DOWNLOAD_STATUSES(ZG_NAME)};
const std::vector<std::string> kGameStateNames = {ZG_GAME_STATES(ZG_NAME)};
#undef ZG_NAME

std::string nameAt(const std::vector<std::string> &names, int value)
{
    return value >= 0 && value < int(names.size()) ? names[std::size_t(value)] : std::string();
}

} // namespace

const std::vector<std::string> &downloadStatusNames()
{
    return kDownloadStatusNames;
}
const std::vector<std::string> &gameStateNames()
{
    return kGameStateNames;
}

std::string enum_value_to_name(CGDownloadCode::DownloadStatus status)
{
    return nameAt(kDownloadStatusNames, status);
}

std::string enum_value_to_name(ui::GameState state)
{
    return nameAt(kGameStateNames, state);
}

} // namespace fsm

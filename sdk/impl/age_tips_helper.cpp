#include "age_tips_helper.h"

#include "system_util.h"
#include "text_convert.h"
#include "tolv_imp.h"

#include <optional>

namespace {

constexpr int kIntroShowNormal = 1;

std::optional<GameConfig> ReadGameConfig()
{
    GameConfig config;
    std::string error;
    if (!CTolvImp::GetInstance().GetGameConfig(config, error, false))
        return std::nullopt;
    return config;
}

} // namespace

void AgeTipsHelper::SetAttributes(std::int32_t owner_kind, std::int32_t h_align,
                                  std::int32_t v_align, std::int32_t dx, std::int32_t dy,
                                  std::int32_t width, std::int32_t height)
{
    if (owner_kind != 0)
        ownerKind = owner_kind;
    if (h_align != 0)
        m_hAlign = h_align;
    if (v_align != 0)
        m_vAlign = v_align;
    m_dx = dx;
    m_dy = dy;
    m_width = width;
    m_height = height;
}

bool AgeTipsHelper::IsEnabled()
{
    const std::optional<GameConfig> config = ReadGameConfig();
    return config && config->age_tips_enable == 1;
}

std::string AgeTipsHelper::GetIconUrl()
{
    const std::optional<GameConfig> config = ReadGameConfig();
    return config ? config->age_tips_icon_url : std::string();
}

std::string AgeTipsHelper::GetLocalIconPath()
{
    const std::optional<GameConfig> config = ReadGameConfig();
    if (!config)
        return {};
    const std::string &level = config->game_level;
    if (level != "8" && level != "12" && level != "16")
        return {};
    return "img/icon_agetips_" + level + ".png";
}

void AgeTipsHelper::OpenIntroPage()
{
    if (const std::optional<GameConfig> config = ReadGameConfig())
        SafeOpenUrl(Utf8ToWString(config->age_tips_intro_url), kIntroShowNormal);
}

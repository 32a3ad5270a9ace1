// The age-tips settings the game gives (SetAgeTipsAttributes): which window owns the age-tips
// window, its alignment and offsets on that owner, and its size; and what the game configuration
// says about the age tips. The core keeps one; the configuration is read without fetching it, as
// the login has fetched it before the age tips show.
#pragma once

#include <cstdint>
#include <string>

class AgeTipsHelper
{
public:
    struct Position
    {
        std::int32_t hAlign;
        std::int32_t vAlign;
        std::int32_t dx;
        std::int32_t dy;
    };
    struct Size
    {
        std::int32_t width;
        std::int32_t height;
    };

    // 2: the login window owns the age-tips window; any other value: the game's window.
    std::int32_t ownerKind = 1;

    // Owner kind and alignments change only when the given value is not 0; the offsets and the
    // size always.
    void SetAttributes(std::int32_t owner_kind, std::int32_t h_align, std::int32_t v_align,
                       std::int32_t dx, std::int32_t dy, std::int32_t width, std::int32_t height);
    // Alignments: 1 left / top edges, 2 centred, any other value right / bottom edges.
    Position GetPosition() const { return {m_hAlign, m_vAlign, m_dx, m_dy}; }
    // 0 keeps the layout's size.
    Size GetSize() const { return {m_width, m_height}; }

    // Whether the game configuration can be had and its "age_tips_enable" is 1.
    static bool IsEnabled();
    // "age_tips_icon_url"; empty without a configuration.
    static std::string GetIconUrl();
    // "img/icon_agetips_<level>.png" of the skin for the levels "8", "12" and "16"; else empty.
    static std::string GetLocalIconPath();
    // Opens "age_tips_intro_url" in the browser, when there is a configuration.
    static void OpenIntroPage();

private:
    std::int32_t m_hAlign = 3;
    std::int32_t m_vAlign = 3;
    std::int32_t m_dx = -44;
    std::int32_t m_dy = -44;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

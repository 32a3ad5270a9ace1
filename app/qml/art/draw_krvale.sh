#!/bin/sh
# Draws the art of the K6 page's game panel (run from app/qml): the main button and its sign-in
# switch, the pause toggle, the required-resources card, the package panel's icons, the check
# boxes, the DirectX box, the sign-in tip and the animated launch splash (needs ffmpeg).
set -e
btn=png/game/button
game=png/game
ic=png/ic
k6=svg/game/kestrune
mkdir -p "$btn" "$ic" svg/ic

# The main button: a gold plate with a darker rim, four states.
plate() { # name top bottom rim
    convert -size 392x88 gradient:"$2"-"$3" \( -size 392x88 xc:none -fill white \
        -draw 'roundrectangle 0,0 391,87 8,8' \) -alpha off -compose CopyOpacity -composite \
        -fill none -stroke "$4" -strokewidth 3 -draw 'roundrectangle 2,2 389,85 7,7' \
        -resize 196x44 "$btn/$1.png"
}
plate game_button_normal '#f3d58c' '#d9a94c' '#fff1c8'
plate game_button_hover '#fae3a6' '#e6b85c' '#ffffff'
plate game_button_press '#d9b36a' '#b98a35' '#f3d58c'
plate game_button_disable '#8b8578' '#6c675d' '#a29d92'

# The QR-code decoration over the button's right end: a small QR-like square.
convert -size 88x88 xc:none -fill 'rgba(3,9,25,0.85)' -draw 'rectangle 8,8 80,80' \
    -fill '#f3d58c' -draw 'rectangle 14,14 36,36' -draw 'rectangle 52,14 74,36' \
    -draw 'rectangle 14,52 36,74' -draw 'rectangle 52,52 60,60' -draw 'rectangle 66,66 74,74' \
    -resize 44x44 "$btn/qrcode_bk.png"

# The sign-in switch: a phone (QR-code sign-in chosen: back arrow) or a check, three states.
switch() { # name fill mark
    convert -size 56x56 xc:none -fill "$2" -stroke 'rgba(255,255,255,0.7)' -strokewidth 2 \
        -draw 'circle 28,28 28,3' -fill none -stroke white -strokewidth 4 -draw "$3" \
        -resize 28x28 "$btn/$1.png"
}
for state in normal:'rgba(0,0,0,0.45)' hover:'rgba(0,0,0,0.7)' press:'rgba(220,24,51,0.8)'; do
    name=${state%%:*}; fill=${state#*:}
    switch "qrcode_back_$name" "$fill" 'polyline 32,16 20,28 32,40'
    switch "qrcode_check_$name" "$fill" 'polyline 16,29 25,37 40,20'
done

# The pause toggle: two bars (pause) or a triangle (start).
toggle() { # name fill shape
    convert -size 48x48 xc:none -fill "$2" -stroke none -draw 'circle 24,24 24,2' \
        -fill white -draw "$3" -resize 24x24 "$btn/$1.png"
}
for state in normal:'rgba(0,0,0,0.45)' hover:'rgba(0,0,0,0.7)' press:'rgba(220,24,51,0.8)'; do
    name=${state%%:*}; fill=${state#*:}
    toggle "toggle_pause_$name" "$fill" 'rectangle 17,14 21,34 rectangle 27,14 31,34'
    toggle "toggle_start_$name" "$fill" 'polygon 19,14 34,24 19,34'
done

# The required-resources card: grey and coloured plates, pause and resume buttons, the check.
card() { convert -size 486x176 gradient:"$2"-"$3" -resize 243x88 "$game/$1.png"; }
card 分包背景_灰 '#3b3d42' '#2a2c30'
card 分包背景 '#3f7d57' '#2d5f41'
convert -size 52x52 xc:none -fill 'rgba(0,0,0,0.5)' -draw 'circle 26,26 26,2' -fill white \
    -draw 'rectangle 19,16 23,36' -draw 'rectangle 29,16 33,36' -resize 26x26 "$game/分包暂停.png"
convert -size 52x52 xc:none -fill 'rgba(0,0,0,0.5)' -draw 'circle 26,26 26,2' -fill white \
    -draw 'polygon 21,15 37,26 21,37' -resize 26x26 "$game/分包恢复.png"
convert -size 168x168 xc:none -fill 'rgba(174,229,174,0.35)' -draw 'polygon 168,40 168,168 40,168' \
    -fill none -stroke white -strokewidth 8 -draw 'polyline 100,128 124,150 158,110' \
    -resize 84x84 "$game/分包完成_右下.png"
# The resource manager's picture and the package-settings button.
convert -size 32x32 xc:none -fill none -stroke '#e5e5e5' -strokewidth 2 \
    -draw 'rectangle 5,9 27,27' -draw 'line 5,15 27,15' -draw 'line 12,5 20,5' \
    -resize 16x16 "$game/分包设置.png"
gear() { # name plate
    convert -size 72x72 xc:none -fill "$2" -stroke 'rgba(255,255,255,0.45)' -strokewidth 2 \
        -draw 'roundrectangle 1,1 70,70 8,8' -fill none -stroke white -strokewidth 5 \
        -draw 'circle 36,36 36,24' -strokewidth 6 -draw 'line 36,12 36,18' -draw 'line 36,54 36,60' \
        -draw 'line 12,36 18,36' -draw 'line 54,36 60,36' -resize 36x36 "$game/$1.png"
}
gear 设置_常态 'rgba(0,0,0,0.4)'
gear 设置_点击 'rgba(255,255,255,0.25)'

# The package panel's icons.
icon() { # name size fill draw
    convert -size "$(($2 * 2))x$(($2 * 2))" xc:none -fill none -stroke "$3" -strokewidth 3 \
        -draw "$4" -resize "$2x$2" "$ic/$1.png"
}
for state in normal:'#b2b2b2' hover:'#ffffff' press:'#808080'; do
    name=${state%%:*}; colour=${state#*:}
    icon "ic_question_$name" 15 "$colour" 'circle 15,15 15,3 polyline 11,12 13,9 17,9 19,12 15,16 15,19 point 15,23'
    icon "ic_folder_$name" 24 "$colour" 'polyline 8,14 8,36 40,36 40,18 24,18 20,14 8,14'
    icon "ic_uninst_$name" 24 "$colour" 'polyline 14,16 16,38 32,38 34,16 line 10,14 38,14 line 20,10 28,10'
    icon "ic_switcher_$name" 24 "$colour" 'polyline 14,18 34,18 30,14 polyline 34,30 14,30 18,34'
done
icon ic_folder_disable 24 '#555555' 'polyline 8,14 8,36 40,36 40,18 24,18 20,14 8,14'
convert -size 80x30 xc:none -fill '#dc1833' -draw 'roundrectangle 0,0 79,29 6,6' -fill white \
    -font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc -pointsize 20 -gravity center \
    -annotate +0+0 '推荐' -resize 40x15 "$ic/ic_pkgrmd.png"

# Check boxes: ticked and empty, three states each.
for state in normal:'#b2b2b2' hover:'#ffffff' press:'#808080'; do
    name=${state%%:*}; colour=${state#*:}
    convert -size 32x32 xc:none -fill "$colour" -stroke "$colour" -strokewidth 2 \
        -draw 'roundrectangle 3,3 28,28 4,4' -stroke '#030919' -strokewidth 3 -fill none \
        -draw 'polyline 8,16 14,22 24,10' -resize 16x16 "$ic/ic_check_$name.png"
    convert -size 32x32 xc:none -fill 'rgba(0,0,0,0.3)' -stroke "$colour" -strokewidth 2 \
        -draw 'roundrectangle 3,3 28,28 4,4' -resize 16x16 "$ic/ic_uncheck_$name.png"
done

# The DirectX box: its arrows, the pressed plates of the list's rows and the list's background.
convert -size 24x24 xc:none -fill none -stroke '#cccccc' -strokewidth 3 \
    -draw 'polyline 6,15 12,9 18,15' -resize 12x12 "$ic/ic_arrow_up_v2.png"
convert -size 24x24 xc:none -fill none -stroke '#cccccc' -strokewidth 3 \
    -draw 'polyline 6,9 12,15 18,9' -resize 12x12 "$ic/ic_arrow_down_v2.png"
convert -size 486x48 xc:'rgba(255,255,255,0.16)' -resize 243x24 "$ic/combo_dx_press.png"
convert -size 486x88 xc:'rgba(255,255,255,0.16)' -resize 243x44 "$ic/combo_dx_press_v2.png"
cat > "$k6/combo_dx_bg.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="243" height="72" viewBox="0 0 243 72">
  <rect x="0.5" y="0.5" width="242" height="71" rx="2" fill="#1a1b1f" fill-opacity="0.92" stroke="#ffffff" stroke-opacity="0.25"/>
</svg>
SVG

# The sign-in tip: its angle and close icon.
cat > "$k6/tooltip_angle_down.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="10" height="4" viewBox="0 0 10 4"><path d="M0 0H10L5 4Z" fill="#ffffff" fill-opacity="0.9"/></svg>
SVG
closeTip() {
    cat > "svg/ic/$1.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="18" height="18" viewBox="0 0 18 18">
  <path d="M5 5L13 13M13 5L5 13" stroke="$2" stroke-width="1.6" fill="none"/>
</svg>
SVG
}
closeTip ic_close_tip '#808080'
closeTip ic_close_tip_hover '#1b91ff'

# The launch splash: a logo and a ring of sparks that turns, as an animated WebP.
convert -size 581x288 xc:none -fill '#f3d58c' -stroke '#5a3b12' -strokewidth 3 \
    -font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc -pointsize 96 -gravity center \
    -annotate +0-10 'KESTRUNE' -stroke none -fill 'rgba(243,213,140,0.8)' -pointsize 30 \
    -annotate +0+80 '踏入江湖' "$game/t559_splash_logo.png"
frames=$(mktemp -d)
i=0
while [ $i -lt 16 ]; do
    angle=$((i * 360 / 16))
    convert -size 581x512 xc:none -fill 'rgba(12,10,8,0.55)' -draw 'circle 290,256 290,36' \
        -stroke 'rgba(243,213,140,0.9)' -strokewidth 6 -fill none \
        -draw "arc 90,56 490,456 $angle $((angle + 80))" \
        -stroke 'rgba(243,213,140,0.35)' -draw "arc 90,56 490,456 $((angle + 180)) $((angle + 220))" \
        "$frames/f$(printf %02d $i).png"
    i=$((i + 1))
done
ffmpeg -loglevel error -y -framerate 12 -i "$frames/f%02d.png" -c:v libwebp_anim -lossless 0 \
    -quality 70 -loop 0 "$game/t559_splash_vx.webp"
rm -r "$frames"

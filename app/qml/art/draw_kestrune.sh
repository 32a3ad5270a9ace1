#!/bin/sh
# Draws the K6 page's art (run from app/qml): the clock mask, the default banner, the fold and
# expand strip and buttons, the banner dots and arrows, and the news "more" button.
set -e
png=png/game
k6=svg/game/kestrune

# The clock mask: a faint ring of hour marks towards the right, over transparency.
convert -size 1920x1080 xc:none -fill none -stroke 'rgba(255,255,255,0.10)' -strokewidth 3 \
    -draw 'circle 1500,430 1500,130' -stroke 'rgba(255,255,255,0.06)' -strokewidth 2 \
    -draw 'circle 1500,430 1500,180' \
    -stroke 'rgba(255,255,255,0.12)' -strokewidth 4 \
    -draw 'line 1500,140 1500,175' -draw 'line 1790,430 1755,430' \
    -draw 'line 1500,720 1500,685' -draw 'line 1210,430 1245,430' \
    -draw 'line 1500,430 1500,250' -draw 'line 1500,430 1640,500' \
    "$png/t559_bg_clock.png"

# The banner shown when a banner's picture fails: a dark slate with a mountain outline.
convert -size 574x322 gradient:'#2a2d33'-'#15171b' -fill '#3a3e46' -stroke none \
    -draw 'polygon 0,322 170,150 260,230 380,110 574,322' -fill '#4a4f59' \
    -draw 'circle 470,80 470,52' "$png/default_banner.png"

# The strip behind the fold and expand buttons: a dark rounded tab open to the right.
for name in fold_bg expand_bg; do
    convert -size 87x408 xc:none -fill 'rgba(6,7,8,0.55)' -stroke 'rgba(255,255,255,0.18)' \
        -draw 'roundrectangle 40,0 120,407 26,26' "$k6/$name.png"
done

# Fold (chevron to the right) and expand (chevron to the left), three states each.
button() { # name colour ring chevron-points
    convert -size 66x66 xc:none -fill "$2" -stroke "$3" -strokewidth 2 \
        -draw 'circle 33,33 33,3' -fill none -stroke white -strokewidth 5 \
        -draw "polyline $4" -resize 33x33 "$k6/$1.png"
}
button fold_normal 'rgba(0,0,0,0.45)' 'rgba(255,255,255,0.55)' '27,19 41,33 27,47'
button fold_hover 'rgba(220,24,51,0.75)' 'rgba(255,255,255,0.85)' '27,19 41,33 27,47'
button fold_press 'rgba(150,16,35,0.85)' 'rgba(255,255,255,0.85)' '27,19 41,33 27,47'
button expand_normal 'rgba(0,0,0,0.45)' 'rgba(255,255,255,0.55)' '39,19 25,33 39,47'
button expand_hover 'rgba(220,24,51,0.75)' 'rgba(255,255,255,0.85)' '39,19 25,33 39,47'
button expand_press 'rgba(150,16,35,0.85)' 'rgba(255,255,255,0.85)' '39,19 25,33 39,47'

# Banner page dots.
dot() { convert -size 16x16 xc:none -fill "$2" -stroke none -draw 'circle 8,8 8,2' -resize 8x8 "$k6/$1.png"; }
dot indicator_normal 'rgba(255,255,255,0.45)'
dot indicator_hover 'rgba(255,255,255,0.8)'
dot indicator_selected '#DC1833'

# Banner arrows.
arrow() { # name fill points
    convert -size 56x56 xc:none -fill "$2" -stroke none -draw 'circle 28,28 28,2' -fill none \
        -stroke white -strokewidth 5 -draw "polyline $3" -resize 28x28 "$k6/$1.png"
}
arrow banner_left_normal 'rgba(0,0,0,0.45)' '33,16 21,28 33,40'
arrow banner_left_hover 'rgba(0,0,0,0.7)' '33,16 21,28 33,40'
arrow banner_left_press 'rgba(220,24,51,0.8)' '33,16 21,28 33,40'
arrow banner_right_normal 'rgba(0,0,0,0.45)' '23,16 35,28 23,40'
arrow banner_right_hover 'rgba(0,0,0,0.7)' '23,16 35,28 23,40'
arrow banner_right_press 'rgba(220,24,51,0.8)' '23,16 35,28 23,40'

# The news list's "more" button: three dots and a chevron (colours as names and #hex: Qt SVG
# paints rgba() black).
more() {
    cat > "$k6/$1.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="56" height="26" viewBox="0 0 56 26">
  <rect x="0.5" y="0.5" width="55" height="25" rx="12.5" fill="$2" fill-opacity="$3" stroke="#ffffff" stroke-opacity="0.35"/>
  <circle cx="18" cy="13" r="2" fill="$4"/>
  <circle cx="25" cy="13" r="2" fill="$4"/>
  <circle cx="32" cy="13" r="2" fill="$4"/>
  <polyline points="38,9 42,13 38,17" fill="none" stroke="$4" stroke-width="2"/>
</svg>
SVG
}
more more_normal '#000000' 0.3 '#b3b3b3'
more more_hover '#000000' 0.5 '#f5f5f5'
more more_press '#dc1833' 0.8 '#ffffff'

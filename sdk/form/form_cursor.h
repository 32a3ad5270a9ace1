// The custom mouse cursor of every form, made once per process on first use: the cursor file of
// the option "tolv_option_custom_cursor_path", else the skin's "img/mouse.cur" written to a
// temporary folder under the data folder, loaded from there and the folder removed. The size is
// the option "tolv_option_custom_cursor_size" when not 0, else the file's own. The hotspot comes
// from the cursor's directory entry. UI thread only.
#pragma once

#include <QByteArray>
#include <QCursor>

#include <optional>

// The process's custom cursor, made on first use by MakeFormCursor; nothing when there is none.
const std::optional<QCursor> &FormCursor();
// Makes the custom cursor from the options and the skin as they are now.
std::optional<QCursor> MakeFormCursor();

// A cursor from the bytes of a .cur file at `size` pixels (0: its own size); nothing when they do
// not decode.
std::optional<QCursor> CursorFromBytes(const QByteArray &bytes, int size);

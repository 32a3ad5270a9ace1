"""Sample files behind the catalogue's addresses, made with the standard library alone and kept
once made: the pages, images, the video, the script and the probe file under /static/ (only the
paths the catalogue names, except those under /static/missing/, which answer 404), and the title files under /pl/ (patch and engine checksum lists, the
T559 launcher configuration).

Images are PNG files of coloured bands and a block, whose colours and size follow from the file's
name. The videos are QuickTime movies of uncompressed RGB frames (sample description "raw "),
except those under /static/movies/: every address there ending in ".mp4" gets one background
clip, made with the ffmpeg program when the server starts and kept in the clip cache, so that a
test can name the clip as it likes. Without ffmpeg the catalogue's addresses there get the
QuickTime movie."""

import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import threading
import zlib

from .catalogue import content_bytes
from .routing import raw

STATIC_PREFIX = "/static/"
# Addresses below it are named by the catalogue but never served: pictures that fail to load.
MISSING_PREFIX = "missing/"
STATIC_ADDRESS = re.compile(r"/static/([A-Za-z0-9._/-]*[A-Za-z0-9._-])")
# The pictures and videos the catalogue names as a game page's background.
BACKGROUND_ADDRESS = re.compile(
    r'"background_(?:image|video)"\s*:\s*"[^"]*/static/([A-Za-z0-9._/-]*[A-Za-z0-9._-])"')

# Sizes by a word in the image's path; the first that matches wins.
IMAGE_SIZES = [("badge", (300, 300)), ("avatar", (96, 96)), ("role", (96, 96)),
               ("login-type", (48, 48)), ("qr", (160, 160)), ("icon", (128, 128)),
               ("banner", (960, 320)), ("main", (960, 540)), ("background", (1280, 720)),
               ("cover", (640, 360))]
DEFAULT_IMAGE = (320, 180)
# A game page draws its light texts (quick-access row, news, countdown) straight on its background:
# the sample backgrounds are dark enough for white and the highlight cyan to read on any part.
BACKGROUND_BRIGHTNESS = 0.34
VIDEO = (128, 72, 12, 12)  # width, height, frames, frames per second
MOVIES_PREFIX = "movies/"
# The background clip: ffmpeg's test pattern, H.264 in MP4 with its index first.
CLIP_NAME = "background-6s-640x360-25.mp4"
CLIP_ARGUMENTS = ["-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=6",
                  "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                  "-movflags", "+faststart"]
PROBE_SIZE = 64 * 1024


def _colours(seed, count):
    digest = hashlib.sha256(seed.encode()).digest()
    return [tuple(digest[3 * i:3 * i + 3]) for i in range(count)]


def _chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def rgb_rows(width, height, seed, brightness=1.0):
    """Rows of RGB bytes: a left-to-right blend of two colours in bands of 16 lines, lighter and
    darker in turn, with a block of a third colour in the middle; every channel scaled by
    `brightness`."""
    first, second, block = ([int(c * brightness) for c in colour] for colour in _colours(seed, 3))
    bands = {}
    rows = []
    for y in range(height):
        band = y // 16
        inside = height // 3 <= y < height - height // 3
        key = (band % 2, inside)
        if key not in bands:
            shade = 224 if band % 2 else 255
            line = bytearray()
            for x in range(width):
                if inside and width // 3 <= x < width - width // 3:
                    line += bytes(block)
                    continue
                t = x / max(width - 1, 1)
                line += bytes(int((a + (b - a) * t) * shade / 255) for a, b in zip(first, second))
            bands[key] = bytes(line)
        rows.append(bands[key])
    return rows


def png(width, height, seed, brightness=1.0):
    raw = b"".join(b"\x00" + row for row in rgb_rows(width, height, seed, brightness))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 6))
            + _chunk(b"IEND", b""))


def _atom(kind, *parts):
    data = b"".join(parts)
    return struct.pack(">I", 8 + len(data)) + kind + data


def _full(kind, *parts, version=0, flags=0):
    return _atom(kind, struct.pack(">I", (version << 24) | flags), *parts)


def movie(width, height, frames, rate, seed, brightness=1.0):
    """A QuickTime movie of `frames` uncompressed RGB frames: the image's bands move down one
    band per frame."""
    base = rgb_rows(width, height, seed, brightness)
    frame_size = width * height * 3
    pictures = [b"".join(base[(y - 16 * n) % height] for y in range(height))
                for n in range(frames)]
    matrix = struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)
    movie_scale, duration = 600, 600 * frames // rate
    ftyp = _atom(b"ftyp", b"qt  ", struct.pack(">I", 0x200), b"qt  ")

    def header(mdat_offset):
        name = b"\x0cZorva sample".ljust(32, b"\x00")
        entry = (b"\x00" * 6 + struct.pack(">H", 1)  # reserved, data reference 1
                 + struct.pack(">HHI", 0, 0, 0)  # version, revision, vendor
                 + struct.pack(">II", 0, 0x200)  # temporal and spatial quality
                 + struct.pack(">HHII", width, height, 72 << 16, 72 << 16)
                 + struct.pack(">IH", 0, 1) + name + struct.pack(">hh", 24, -1))
        sample_table = _atom(
            b"stbl",
            _full(b"stsd", struct.pack(">I", 1), _atom(b"raw ", entry)),
            _full(b"stts", struct.pack(">III", 1, frames, 1)),
            _full(b"stsc", struct.pack(">IIII", 1, 1, frames, 1)),
            _full(b"stsz", struct.pack(">II", frame_size, frames)),
            _full(b"stco", struct.pack(">II", 1, mdat_offset)))
        media = _atom(
            b"mdia",
            _full(b"mdhd", struct.pack(">IIIIHH", 0, 0, rate, frames, 0, 0)),
            _full(b"hdlr", b"mhlr", b"vide", b"\x00" * 12, b"\x00"),
            _atom(b"minf",
                  _full(b"vmhd", struct.pack(">HHHH", 0x40, 0x8000, 0x8000, 0x8000), flags=1),
                  _full(b"hdlr", b"dhlr", b"alis", b"\x00" * 12, b"\x00"),
                  _atom(b"dinf", _full(b"dref", struct.pack(">I", 1), _full(b"alis", flags=1))),
                  sample_table))
        track = _atom(
            b"trak",
            _full(b"tkhd", struct.pack(">IIIIIIIhhhH", 0, 0, 1, 0, duration, 0, 0, 0, 0, 0, 0),
                  matrix, struct.pack(">II", width << 16, height << 16), flags=3),
            media)
        return _atom(
            b"moov",
            _full(b"mvhd", struct.pack(">IIII", 0, 0, movie_scale, duration),
                  struct.pack(">IH", 0x10000, 0x100), b"\x00" * 10, matrix, b"\x00" * 24,
                  struct.pack(">I", 2)),
            track)

    # The offset of the first frame depends on the header's size, which does not depend on it.
    offset = len(ftyp) + len(header(0)) + 8
    return ftyp + header(offset) + _atom(b"mdat", *pictures)


def page(path):
    title = path.rsplit("/", 1)[-1].rsplit(".", 1)[0].replace("-", " ").replace("_", " ")
    colour = "{:02x}{:02x}{:02x}".format(*_colours(path, 1)[0])
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>{title}</title>\n<style>body {{ font-family: sans-serif; margin: 2em; "
            "background: #{colour}; color: #fff; }}</style>\n</head>\n<body>\n<h1>{title}</h1>\n"
            "<p>A sample page of the local platform server ({path}).</p>\n</body>\n</html>\n"
            ).format(title=title.title(), colour=colour, path=path).encode()


def image_size(path):
    for word, size in IMAGE_SIZES:
        if word in path:
            return size
    return DEFAULT_IMAGE


def background_clip(cache):
    """The background clip's bytes, made once into the folder `cache` (renamed into place, so
    that servers started together never read a part-written file; readable by every user of the
    build tree); None without ffmpeg, or when the clip cannot be made or read."""
    if not cache:
        return None
    path = os.path.join(cache, CLIP_NAME)
    try:
        if not os.path.isfile(path):
            program = shutil.which("ffmpeg")
            if program is None:
                return None
            os.makedirs(cache, exist_ok=True)
            handle, part = tempfile.mkstemp(suffix=".mp4", dir=cache)
            os.close(handle)
            try:
                subprocess.run([program, "-v", "error", "-y"] + CLIP_ARGUMENTS + [part],
                               check=True, stdin=subprocess.DEVNULL, timeout=120)
                os.chmod(part, 0o644)
                os.replace(part, path)
            finally:
                if os.path.exists(part):
                    os.remove(part)
        with open(path, "rb") as f:
            return f.read()
    except (OSError, subprocess.SubprocessError):
        return None


class StaticFiles:
    """The files under /static/ that the catalogue's texts name, made on first request, and the
    background clip under /static/movies/."""

    def __init__(self, catalogue, clip=None):
        self._clip = clip
        self._makers = {}
        texts = list(catalogue.texts())
        backgrounds = {path for text in texts for path in BACKGROUND_ADDRESS.findall(text)}
        for text in texts:
            for path in STATIC_ADDRESS.findall(text):
                maker = self._maker(path, catalogue, path in backgrounds)
                if maker is not None:
                    self._makers[path] = maker
        self._made = {}
        self._lock = threading.Lock()

    @staticmethod
    def _maker(path, catalogue, background):
        if path.startswith(MISSING_PREFIX):
            return None  # named by the catalogue to be missing
        kind = path.rsplit(".", 1)[-1]
        brightness = BACKGROUND_BRIGHTNESS if background else 1.0
        if kind == "png":
            return "image/png", lambda: png(*image_size(path), path, brightness)
        if kind == "mp4":
            return "video/mp4", lambda: movie(*VIDEO, path, brightness)
        if kind == "html":
            return "text/html; charset=utf-8", lambda: page(path)
        if kind == "js":
            return "application/javascript", lambda: b"window.verified = true;\n"
        if kind == "bin":
            return "application/octet-stream", lambda: content_bytes(path, PROBE_SIZE)
        if path.endswith("info.json"):
            return "application/json", lambda: catalogue.title_file("t559_patch_info.json")
        if kind == "json":
            return "application/json", lambda: catalogue.title_file("t559_grey_control.json")
        return None  # packages and folders are not pages, images or videos

    def paths(self):
        return sorted(self._makers)

    def get(self, path):
        """(content type, bytes), or None for a path the catalogue does not name."""
        if self._clip is not None and path.startswith(MOVIES_PREFIX) and path.endswith(".mp4"):
            return "video/mp4", self._clip
        made = self._makers.get(path)
        if made is None:
            return None
        content_type, make = made
        with self._lock:
            if path not in self._made:
                self._made[path] = make()
            return content_type, self._made[path]


# Title files -----------------------------------------------------------------------------------

R418_PATCH_LIST = "w61904_patchmd5_windows_normal.txt"
P731_PATCH_LIST = "p731_pc_public_patchmd5_win_high.txt"
P731_ENGINE_LIST = "ZorvaGame_p731_pc_public_pathrun_pc_game_md5_engine_formal.txt"
P731_ENGINE_VERSION = 7


def _checksum_entries(owner, paths):
    entries = []
    for index, path in enumerate(paths):
        size = 4096 * (index + 1)
        entries.append({"path": path, "size": size,
                        "md5": hashlib.md5(content_bytes(owner + "/" + path, size)).hexdigest()})
    return entries


def checksum_list(owner, paths):
    """A patch checksum list: one "path|md5|size" line per file, CRLF line ends."""
    return "".join("{path}|{md5}|{size}\r\n".format(**e)
                   for e in _checksum_entries(owner, paths)).encode()


def title_files(settings):
    """The title files under /pl/ by file name."""
    launcher = (settings.environment("t559LauncherFiles") or {}).get("config",
                                                                    "t559_launcher_config.txt")
    regions = {"pkg_east": "东境", "pkg_west": "西境", "pkg_south": "南境", "pkg_north": "北境"}
    names = {"pkg": "基础资源", "waiguan": "外观", "cutscene": "剧情", "pvp": "竞技", "pve": "冒险"}
    names.update(regions)
    config = {"fenbao": {"core": ["pkg"] + list(regions),
                         "extend": ["waiguan", "cutscene", "pvp", "pve"], "names": names},
              "version": "3.2.0"}
    engine = {"engine_version": P731_ENGINE_VERSION,
              "files": _checksum_entries("p731-engine", [
                  "Engine/Binaries/Win64/ZorvaGame.exe", "Engine/Binaries/Win64/dump.config",
                  "Engine/Content/Shaders.pak"])}
    return {
        R418_PATCH_LIST: checksum_list("r418", [
            "LocalData/Patch/patch_001.pak", "LocalData/Patch/patch_002.pak",
            "Data/script.bin"]),
        P731_PATCH_LIST: checksum_list("p731", [
            "Content/Paks/patch_high_01.pak", "Content/Paks/patch_high_02.pak"]),
        P731_ENGINE_LIST: (json.dumps(engine, indent=2) + "\n").encode(),
        launcher: (json.dumps(config, ensure_ascii=False, indent=2) + "\n").encode(),
    }


def register(routes, settings, catalogue, clip_cache=None):
    static = StaticFiles(catalogue, background_clip(clip_cache))
    titles = title_files(settings)

    def serve_static(call):
        found = static.get(call.request.path[len(STATIC_PREFIX):])
        if found is None:
            return raw(404, b"not found")
        return raw(200, found[1], found[0])

    def serve_title(call):
        body = titles.get(call.request.path[len("/pl/"):])
        if body is None:
            return raw(404, b"not found")
        return raw(200, body, "text/plain; charset=utf-8")

    routes.add("GET", STATIC_PREFIX, serve_static, prefix=True)
    routes.add("GET", "/pl/", serve_title, prefix=True)

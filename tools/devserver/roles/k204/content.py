#!/usr/bin/python3
"""Generated content of the K204 title: two versions of a small title tree packed with 7zz into
package files, with the launcher list and the patch list of each version.

Every byte comes from a fixed seed, so a generation is the same on every machine; the result is
cached in a folder named by the title program's path, the generator's own source and the
program's bytes, so a build tree generates it once; a new set replaces the sets that an earlier
generator or an earlier build of the same program left there. Packages follow the title's package
kinds: with Z = "firstPackageZipCount" the packages below Z are archives (one per channel; the
second channel's carries a self-extractor's bytes in front of the archive), the next
"firstPackagePakCount" are pak files as they are, and the rest are archives that only a full
download fetches. A package spans 1 to 3 blocks of 10 MiB; the whole set stays under 100 MiB.

Run as a program: content.py CACHE_FOLDER TITLE_PROGRAM prints the summary as JSON.
"""

import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

BLOCK = 10 * 1024 * 1024
SEED = 204
CHANNELS = ["zorvan", "tivbay"]
# The channel library of each channel, as the title looks for it under Client/Binaries/Win64.
CHANNEL_LIBRARIES = {"zorvan": "Orlimar.Kiv.Pay.dll", "tivbay": "VarskTolv.dll"}
PAKS = ["Client/Content/Paks/pakchunk0-Linux.pak", "Client/Content/Paks/pakchunk1-Linux.pak"]
SFX_STUB = b"MZ" + b"\x90" * 4094  # bytes in front of the archive, as a self-extractor has
VERSIONS = [
    {"gameVersion": "1.0.12.345", "client_version": "1.0.0.345",
     "pak_sizes": [BLOCK + 65536, 40000], "ext_size": 2 * BLOCK + 4096,
     "ext_size_info": {"must_ext_size": 3000000000, "other_ext_size": 5000000000}},
    {"gameVersion": "1.0.13.400", "client_version": "1.0.0.400",
     "pak_sizes": [BLOCK + 98304, 52000], "ext_size": 2 * BLOCK + 8192,
     "ext_size_info": {"must_ext_size": 3100000000, "10": 3200000000,
                       "other_ext_size": 5000000000, "11": 700000000, "12": 800000000}},
]
LIST_TAIL = "#generated for the local platform server\n"
PATCH_FRAME = "[patchlist]\n##########{}###\n[end]\n"
# The stand-in title client's steps, read beside its copy: the extended download's progress, its
# start, the must-have package, its completion, then it serves its window until it is ended.
TITLE_SCRIPT = (b"launcher 2|50|1048576&2097152|1024|10\n"
                b"launcher-plain 11\n"
                b"launcher-plain 12\n"
                b"launcher-plain 8\n"
                b"wait-game -\n")


def md5(data):
    return hashlib.md5(data).hexdigest()


def block_md5s(data):
    return [md5(data[i:i + BLOCK]) for i in range(0, max(len(data), 1), BLOCK)]


def seven_zip(source, archive):
    """Packs the folder's content, stored (the bytes are random), into `archive`."""
    subprocess.run(["7zz", "a", "-t7z", "-mx0", "-bd", "-bso0", "-bsp0", archive, "."],
                   cwd=source, check=True)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def title_tree(folder, program, channel, rng, version):
    """The title's files of one channel's first archive."""
    binaries = os.path.join(folder, "Client", "Binaries", "Win64")
    os.makedirs(binaries)
    shutil.copyfile(program, os.path.join(binaries, "tarnfell.exe"))
    os.chmod(os.path.join(binaries, "tarnfell.exe"), 0o755)
    write(os.path.join(binaries, "tarnfell.exe.script"), TITLE_SCRIPT)
    write(os.path.join(binaries, CHANNEL_LIBRARIES[channel]), rng.randbytes(3000))
    write(os.path.join(folder, "Client", "Documents", "Patch", "Bin", "bin_zorvan", "engine.bin"),
          rng.randbytes(5000))
    write(os.path.join(folder, "Client", "Documents", "Patch", "Misc", "version"),
          version["client_version"].encode())
    write(os.path.join(folder, "Client", "Backup", "backup.dat"), rng.randbytes(2000))
    write(os.path.join(folder, "Engine", "Binaries", "engine.dat"), rng.randbytes(8000))
    cloud = os.path.join(folder, "Client", "Content", "cloudfilesys")
    write(os.path.join(cloud, "firstpack", "index.dat"), rng.randbytes(1500))
    write(os.path.join(cloud, "res", "res.dat"), rng.randbytes(1500))
    write(os.path.join(cloud, "patchcache", "cache.dat"), rng.randbytes(1500))


def generate_version(out, program, version, rng):
    """Writes the version's packages into `out` and returns its two lists as texts."""
    digits = version["gameVersion"].replace(".", "")
    sizes, md5s, blocks = [[], []], [[], []], [[], []]
    origin = 0
    with tempfile.TemporaryDirectory(dir=out) as work:
        for c, channel in enumerate(CHANNELS):
            tree = os.path.join(work, channel)
            title_tree(tree, program, channel, random.Random(rng.random()), version)
            archive = os.path.join(work, channel + ".7z")
            seven_zip(tree, archive)
            with open(archive, "rb") as f:
                data = f.read()
            if c == 1:
                data = SFX_STUB + data
            write(os.path.join(out, "vorm_{}_0_{}.7z".format(digits, channel)), data)
            sizes[0].append(len(data))
            md5s[0].append(md5(data))
            blocks[0].append(block_md5s(data))
            origin = max(origin, sum(os.path.getsize(os.path.join(d, n))
                                     for d, _, names in os.walk(tree) for n in names))
        index = 1
        for size in version["pak_sizes"]:
            data = rng.randbytes(size)
            write(os.path.join(out, "vorm_{}_{}.7z".format(digits, index)), data)
            sizes.append(len(data))
            md5s.append(md5(data))
            blocks.append(block_md5s(data))
            origin += size
            index += 1
        extension = os.path.join(work, "extension")
        write(os.path.join(extension, "Client", "Content", "Paks", "pakchunk9-Linux.pak"),
              rng.randbytes(version["ext_size"]))
        archive = os.path.join(out, "vorm_{}_{}.7z".format(digits, index))
        seven_zip(extension, archive)
        with open(archive, "rb") as f:
            data = f.read()
        sizes.append(len(data))
        md5s.append(md5(data))
        blocks.append(block_md5s(data))
    launcher = {
        "gameVersion": version["gameVersion"],
        "force_reinstall": 0,
        "channels": CHANNELS,
        "checkDataMd5s": [blocks[0][:2]] + blocks[2:],
        "checkMD5": [md5s[0][:2]] + md5s[2:],
        "gameSize": [sizes[0][:2]] + sizes[2:],
        "firstPackagePakCount": len(PAKS),
        "firstPackageZipCount": 1,
        "firstPackageSize": sum(version["pak_sizes"]),
        "paks": PAKS,
        "gameOriginSize": origin,
        "isLauncherCmpVersion": True,
    }
    patch = {"client_version": version["client_version"], "ext_size_info": version["ext_size_info"]}
    return launcher, patch


def program_id(program):
    return hashlib.sha256(os.path.realpath(program).encode()).hexdigest()[:8]


def cache_key(program):
    digest = hashlib.sha256()
    with open(__file__, "rb") as f:
        digest.update(f.read())
    with open(program, "rb") as f:
        digest.update(f.read())
    return digest.hexdigest()[:16]


def set_name(program):
    return "k204-{}-{}".format(program_id(program), cache_key(program))


def remove_stale_sets(cache, program, current):
    """Removes the sets of `program` under `cache` other than `current`, and those named before a
    set's name carried its program. Other programs' sets and unfinished generations stay."""
    stale = re.compile(r"k204-(?:{}-)?[0-9a-f]{{16}}$".format(program_id(program)))
    for name in os.listdir(cache):
        if name == current or not stale.match(name):
            continue
        try:
            shutil.rmtree(os.path.join(cache, name))
        except FileNotFoundError:  # another caller removed it first
            pass
        except OSError as error:
            print("k204: cannot remove the stale set {}: {}".format(name, error), file=sys.stderr)


def generate(cache, program):
    """The content for `program` under `cache`, generated on first use: {"folder", "versions":
    [{"launcher_list": object, "patch_list": object}]}. Parallel callers end with one copy; the
    caller that generates it removes the stale sets."""
    name = set_name(program)
    folder = os.path.join(cache, name)
    summary = os.path.join(folder, "summary.json")
    if not os.path.exists(summary):
        os.makedirs(cache, exist_ok=True)
        fresh = tempfile.mkdtemp(dir=cache, prefix=".k204-")
        os.chmod(fresh, 0o755)  # other users of the build tree read it too
        rng = random.Random(SEED)
        versions = []
        for version in VERSIONS:
            launcher, patch = generate_version(fresh, program, version, rng)
            versions.append({"launcher_list": launcher, "patch_list": patch})
        write(os.path.join(fresh, "summary.json"), json.dumps({"versions": versions}).encode())
        try:
            os.rename(fresh, folder)
        except OSError:  # another caller finished first
            shutil.rmtree(fresh)
        else:
            remove_stale_sets(cache, program, name)
    with open(summary, encoding="utf-8") as f:
        result = json.load(f)
    result["folder"] = folder
    return result


def launcher_list_text(launcher, force_reinstall):
    body = dict(launcher, force_reinstall=force_reinstall)
    return json.dumps(body) + LIST_TAIL


def patch_list_text(patch):
    return PATCH_FRAME.format(json.dumps(patch))


if __name__ == "__main__":
    print(json.dumps(generate(sys.argv[1], sys.argv[2]), indent=1))

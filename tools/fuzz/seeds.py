#!/usr/bin/python3
"""Seed corpora of the fuzz targets, from the content generator of the local platform server and
the tests' fixtures. Each target reads its own input layout (see the target's source); the seeds
here are written in it.

Command line: seeds.py OUTDIR   (writes OUTDIR/<target>/<name>; the state-file and command-line
seeds come from the targets themselves, see scripts/fuzz)
"""

import base64
import hashlib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "devserver"))

import content  # noqa: E402
import reqcipher  # noqa: E402

# The request cipher's offset in share/environments.json.
CIPHER_OFFSET = 96


class Seeds:
    def __init__(self, outdir):
        self.outdir = outdir

    def add(self, target, data):
        folder = os.path.join(self.outdir, target)
        os.makedirs(folder, exist_ok=True)
        name = hashlib.sha1(data).hexdigest()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def generated_content(seeds, workdir):
    """Every object the generator writes, caught with its plain bytes before it is stored."""
    plain_of = {}
    real_stored = content.stored

    def recording_stored(key_hex, plain, method):
        body = real_stored(key_hex, plain, method)
        plain_of[body] = (key_hex, plain, method)
        return body

    real_write = content.Generator._write

    def recording_write(self, relative, data):
        url = real_write(self, relative, data)
        if relative.endswith("manifest.json"):
            seeds.add("manifest", data)
        elif data in plain_of:
            key_hex, plain, method = plain_of[data]
            if "/index/" in relative:
                # Selector byte: a new head, digest checked.
                seeds.add("checksumindex", bytes([8]) + plain)
            elif "/cross/" in relative:
                seeds.add("crossfileindex", bytes([1]) + plain)
            elif "/chunks/" in relative:
                key = key_hex.encode()
                # method, key, piece size, block size, flags (see fuzz_chunk.cpp)
                for piece, block in ((255, 67), (3, 16)):
                    seeds.add("chunk", bytes([method, len(key)]) + key
                              + bytes([piece, block, 0]) + data)
        return url

    content.stored = recording_stored
    content.Generator._write = recording_write
    try:
        description = content.load_description("update", {"size_scale": 64})
        content.generate(description, workdir, "http://127.0.0.1:1")
    finally:
        content.stored = real_stored
        content.Generator._write = real_write


def service_replies(seeds, workdir):
    """The distribution service's answers for every generated version, with every DLC asked."""
    from roles.distribution import Distribution
    with open(os.path.join(workdir, "service.json"), encoding="utf-8") as f:
        table = json.load(f)
    for versions in table["contents"].values():
        for record in versions.values():
            dlcs = json.dumps([{"app_content_id": sub["content_id"], "version_code": sub["version"]}
                               for sub in record.get("sub_downloadables", [])])
            reply = {"code": 200, "msg": "", "data": Distribution._data(record, dlcs)}
            seeds.add("servicereplies", b"\1" + json.dumps(reply).encode())
    seeds.add("servicereplies", b"\1" + json.dumps({"code": 1007, "msg": "upgrade"}).encode())


def json_literals(paths):
    """The JSON objects written as raw string literals in the given test sources."""
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for literal in re.findall(r'R"\((.*?)\)"', text, re.S):
            literal = literal.strip()
            if literal.startswith(("{", "[")):
                yield literal.encode()


def replies(seeds):
    tests = os.path.join(ROOT, "components", "datatypes", "tests")
    sources = [os.path.join(tests, name) for name in sorted(os.listdir(tests))
               if name.endswith(".cpp")]
    for literal in json_literals(sources):
        seeds.add("replies", b"\0" + literal)
    catalogue = os.path.join(ROOT, "tools", "devserver", "catalogue")
    for name in sorted(os.listdir(catalogue)):
        path = os.path.join(catalogue, name)
        if not name.endswith(".json"):
            continue
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        items = document if isinstance(document, list) else list(document.values())
        for item in items[:20]:
            reply = {"code": 200, "msg": "ok", "data": item}
            seeds.add("replies", b"\0" + json.dumps(reply).encode())
            seeds.add("requestcipher", reqcipher.encode(json.dumps(reply).encode(),
                                                        CIPHER_OFFSET))


def app_states(seeds):
    tests = os.path.join(ROOT, "downloader", "internal", "v2", "download", "tests")
    for literal in json_literals([os.path.join(tests, "AppStateTest.cpp")]):
        seeds.add("statefiles", b"\0" + literal)


def command_lines(seeds):
    tests = os.path.join(ROOT, "downloader", "cmd", "fetchrelay", "tests")
    for name in sorted(os.listdir(tests)):
        if not name.endswith(".cpp"):
            continue
        with open(os.path.join(tests, name), encoding="utf-8") as f:
            options = re.findall(r'"(--[A-Za-z]+:[^"]*)"', f.read())
        if options:
            seeds.add("cmdline", b"\0" + "\n".join(options).encode())


def channel_frames(seeds):
    for frames in (["", "1"], ["", "2"], ["", "3"], ["", "4"], ["", "5", "1048576"],
                   ["", "5", "3000000000"], ["", "9", "x"]):
        seeds.add("ipcrelay", b"\0" + "\0".join(frames).encode())
    zap = ["1.0", "1", "", "127.0.0.1", "", "PLAIN", "fetchrelay", "token"]
    seeds.add("ipcrelay", b"\1" + "\0".join(zap).encode())


def bus_frames(seeds):
    def frame(kind, message, payload=b"", wparam=0, lparam=0, seq=1):
        header = (b"ZGB1" + bytes([kind, 0, 0, 0]) + seq.to_bytes(4, "little")
                  + message.to_bytes(4, "little") + (0).to_bytes(8, "little")
                  + (0).to_bytes(8, "little") + wparam.to_bytes(8, "little")
                  + lparam.to_bytes(8, "little", signed=True)
                  + len(payload).to_bytes(4, "little") + bytes(4))
        return header + payload
    seeds.add("bus", frame(1, 0x8400, lparam=7) + frame(1, 0x0010))
    seeds.add("bus", frame(2, 0x000C, b"title\0"))
    seeds.add("bus", frame(2, 0x004A, b"\1\2\3\4", lparam=99) + frame(2, 2025, seq=2))


def archives(seeds, workdir):
    import io
    import tarfile
    import zipfile
    import gzip
    import bz2
    import lzma
    files = {"a.txt": b"hello " * 50, "sub/b.bin": bytes(range(256))}
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in files.items():
            z.writestr(name, data)
    seeds.add("archive", b"\1" + buffer.getvalue())
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w") as t:
        for name, data in files.items():
            info = tarfile.TarInfo(name)
            info.size = len(data)
            t.addfile(info, io.BytesIO(data))
        link = tarfile.TarInfo("link")
        link.type = tarfile.SYMTYPE
        link.linkname = "sub/b.bin"
        t.addfile(link)
    seeds.add("archive", b"\3" + buffer.getvalue())
    seeds.add("archive", b"\4" + gzip.compress(b"single file " * 20))
    seeds.add("archive", b"\5" + bz2.compress(b"single file " * 20))
    seeds.add("archive", b"\6" + lzma.compress(b"single file " * 20))
    seven = os.path.join(workdir, "seed.7z")
    source = os.path.join(workdir, "seven")
    os.makedirs(os.path.join(source, "sub"), exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(source, name), "wb") as f:
            f.write(data)
    if os.system("cd '{}' && 7zz a -bd -y '{}' . >/dev/null 2>&1".format(source, seven)) == 0:
        with open(seven, "rb") as f:
            seeds.add("archive", b"\0" + f.read())


def nested(depth, inner=b"1"):
    """A document nested `depth` levels deep, objects and arrays in turn."""
    return b'{"a":[' * (depth // 2) + inner + b"]}" * (depth // 2)


def deep_documents(seeds):
    """Deeply nested documents for the readers whose faults need depth (-max_len of 1 MiB)."""
    for depth in (64, 66, 100000):
        document = nested(depth)
        seeds.add("replies", b"\0" + b'{"code":200,"msg":"","data":' + document + b"}")
        seeds.add("logmask", b'{"token":' + document + b',"sid":"s","data":' + document + b"}")
        seeds.add("httpdns", b"\0" + b'{"domain":"h","addrs":' + document + b',"ttl":60}')
        seeds.add("pushframes", b'{"code":200,"event_type":3,"message_id":"m' + str(depth).encode()
                  + b'","data":' + document + b"}")
    seeds.add("logmask", b"https://h/p?token=t&sid=s&code=c#x")
    seeds.add("httpdns", b"\0" + b'{"domain":"h","addrs":["127.0.0.1"],"ttl":60,"status":0,"desc":""}')
    seeds.add("httpdns", b"\1" + base64.b64encode(b'{"mainland":["a:443"],"oversea":["b"]}'))
    for payload in (b'{"type":10006,"user_id":"u1","is_online":true,"playing_apps":[{"app_id":7}],'
                    b'"new_startup_app":{"app_id":7,"device_id":"d"},"client_device_count":2}',
                    b'{"type":10007,"canceled_friend_id":"f"}', b'{"type":1,"user_id":""}'):
        for event in (1, 2, 3):
            seeds.add("pushframes", b'{"code":200,"event_type":' + str(event).encode()
                      + b',"msg":"","data":' + payload + b"}")


def channel_messages(seeds):
    """Main (even first byte) and repair (odd) channel messages: id, sending window, payload."""
    def text(value, width):
        return value[:width - 1].ljust(width, b"\0")
    seeds.add("channels", bytes([0, 13, 1]) + (0).to_bytes(4, "little") + text(b"jf_game", 256))
    seeds.add("channels", bytes([0, 13, 2]) + (103).to_bytes(4, "little") + b"k" * 4000 + b"\0")
    seeds.add("channels", bytes([0, 10, 1]) + text(b"jf_game", 256) + bytes(12))
    seeds.add("channels", bytes([0, 15, 1]) + text(b"\x01\n45", 256))
    seeds.add("channels", bytes([0, 16, 1]) + text(b"101", 256) + text(b'"zorvagames://x"', 256))
    seeds.add("channels", bytes([1, 9, 1]) + (37).to_bytes(4, "little") + bytes(4)
              + b'{"protection_files_validate_mode":0,"files":[{"path":"a"}]}\0')
    seeds.add("channels", bytes([1, 10, 1]) + (37).to_bytes(4, "little"))


def main(argv):
    # Absolute: the archive step writes from inside a folder of its own.
    outdir = os.path.abspath(argv[0])
    workdir = os.path.join(outdir, ".work")
    seeds = Seeds(outdir)
    generated_content(seeds, os.path.join(workdir, "content"))
    service_replies(seeds, os.path.join(workdir, "content"))
    replies(seeds)
    app_states(seeds)
    command_lines(seeds)
    channel_frames(seeds)
    bus_frames(seeds)
    archives(seeds, workdir)
    deep_documents(seeds)
    channel_messages(seeds)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

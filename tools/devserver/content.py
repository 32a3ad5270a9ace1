#!/usr/bin/python3
"""Sample game content in the downloader's formats: manifests, checksum indexes, cross-file
indexes and chunks, encrypted and compressed as the CDN serves them, plus the distribution
service's table.

The encoders here are written independently of the downloader (standard zlib and hashlib,
cryptography for AES-CTR, zstandard, xxhash, and the protobuf wire format by hand), so the
downloader's readers are checked against a second implementation.

Description (JSON):
  {"content_id": 7, "app_id": 70, "seed": 1, "block_length": 4096, "blocks_per_chunk": 4,
   "versions": [
     {"version": "A", "downloadable_id": 11,
      "files": [{"name": "data", "dir": true},
                {"name": "data/a.pak", "size": 20000, "seed": 3, "compress_method": 2,
                 "cptb": true, "shuffle_blocks": true},
                {"name": "empty.txt", "size": 0}],
      "links": [{"name": "game", "target": "bin/game"}],
      "ignore_paths": ["logs/*"],
      "dlcs": [{"content_id": 8, "version": "1", "downloadable_id": 13, "files": [...]}],
      "switches": {"use_helvo": false, "download_config": {"http_dns_open": "1"}}},
     {"version": "B", "downloadable_id": 12, "base": "A", "cross_file_index": true,
      "files": [{"name": "data/a.pak", "edits": [{"op": "replace", "block": 1, "seed": 9},
                                                {"op": "insert", "block": 3, "count": 2,
                                                 "seed": 5},
                                                {"op": "drop", "block": 0}]},
                {"name": "data/b.bin", "same": true}, ...]}]}

A file of a later version lists "edits" of the file of the same name in its base version (whole
blocks replaced, inserted or dropped; a negative block counts from the end; unchanged blocks keep
their boundaries), or "same": true to keep it as it was, or "copy_from": NAME to follow "size"
bytes of its own (whole blocks) with the blocks of a file of the base version (with "size" 0: the
file moved to a new name); a file of the base version that is not listed is removed. With
"cross_file_index", a file's blocks found in files of the base version that the new version does
not rebuild (kept unchanged, or removed) are listed in its cross-file index.

A file may take its bytes from its description instead: "text" (written as UTF-8) or "source", a
file whose bytes it copies (e.g. a built test program), named by its path or by a key of the
top-level "sources" object ({"posthook": "/build/.../posthook"}). Later versions keep such a file
with "same": true; it takes no "size", "seed" or "edits".

A file with "incompressible": true (in every version that lists it) is made of bytes drawn from
all 256 values, its edits too; other files draw theirs from 32 letters, so they compress about like
game data.

For fault tests a file may carry "xxh" (the whole-file hash its manifest entry claims) and
"chunk_id" (the id its head gives its first chunk; the object keeps its own name on the CDN).
"size_scale" (default 1) divides every "size"; the file sizes of the ready-made descriptions sit on
the limits of the downloader's build worker groups, which a test scales down alike.

Ready-made descriptions live in descriptions/NAME.json; `load_description` takes a name or a
description and merges top-level overrides (e.g. block_length, blocks_per_chunk, size_scale).

Besides the CDN tree, the generator reports per version (`report`): the objects it wrote (paths
below the CDN folder), the plain tree of the version (and with its sub-downloadables) when a trees
folder is given, and for a version with a base the plain bytes that changed (bytes of the files it
rebuilds that no block of the base version can supply: neither the old file of the same name nor,
with "cross_file_index", a file it does not rebuild) and the chunks of the version that hold such a
block, with their served sizes.

Command line: content.py DESCRIPTION|NAME OUTDIR --cdn-base URL [--trees DIR] [--overrides JSON]
(writes OUTDIR/service.json and OUTDIR/report.json)
"""

import argparse
import gzip
import hashlib
import itertools
import json
import os
import random
import sys

import xxhash
import zstandard
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

SUM1_BYTES = 700
_ALPHABET = bytes(range(0x40, 0x60)) * 8
DESCRIPTIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "descriptions")


# Checksums --------------------------------------------------------------------------------------

def checksum1(data):
    """The weak rolling checksum over signed bytes: s1 = sum x[i], s2 = sum (n - i) x[i], which is
    the sum of the running sums of x."""
    signed = memoryview(bytes(data)).cast("b")
    s1 = sum(signed)
    s2 = sum(itertools.accumulate(signed))
    return ((s1 & 0xFFFF) + ((s2 & 0xFFFF) << 16)) & 0xFFFFFFFF


def xxh(data):
    return xxhash.xxh64(data, seed=0).hexdigest()


def md5(data):
    return hashlib.md5(data).hexdigest()


# Protobuf wire format -----------------------------------------------------------------------------

def _varint(value):
    if value < 0:
        value += 1 << 64
    out = bytearray()
    while True:
        low = value & 0x7F
        value >>= 7
        if value:
            out.append(low | 0x80)
        else:
            out.append(low)
            return bytes(out)


def _int_field(number, value):
    return _varint(number << 3) + _varint(value) if value else b""


def _bytes_field(number, value, keep_empty=False):
    if isinstance(value, str):
        value = value.encode()
    if not value and not keep_empty:
        return b""
    return _varint((number << 3) | 2) + _varint(len(value)) + value


def encode_sum_buf(block):
    return (_int_field(1, block["offset"]) + _int_field(2, block["len"])
            + _int_field(3, block["sum1"]) + _bytes_field(4, block["sum2"])
            + _bytes_field(5, block["sum3"]) + _bytes_field(6, block["chunkId"])
            + _int_field(7, block["chunkOffset"]))


def encode_sum_chunk(chunk):
    return (_bytes_field(1, chunk["chunkId"]) + _int_field(2, chunk["chunkSize"])
            + _int_field(3, chunk["decompressSize"]) + _bytes_field(4, chunk["url"]))


def encode_sum_head(head):
    out = (_bytes_field(1, head.get("manifestId", "")) + _bytes_field(2, head["path"])
           + _int_field(4, head["blockLength"]) + _int_field(5, head["remainderLength"])
           + _int_field(6, head["checksumCount"]))
    for block in head["sums"]:
        out += _bytes_field(8, encode_sum_buf(block), keep_empty=True)
    for chunk in head["chunks"]:
        out += _bytes_field(9, encode_sum_chunk(chunk), keep_empty=True)
    return out


def encode_cross_file_index(match_result, match_file):
    """match_result: {block index: (file index, offset)}; match_file: {file index: info}."""
    out = b""
    for key in sorted(match_result):
        file_index, offset = match_result[key]
        value = _int_field(1, file_index) + _int_field(2, offset)
        entry = _int_field(1, key) + _bytes_field(2, value, keep_empty=True)
        out += _bytes_field(1, entry, keep_empty=True)
    for key in sorted(match_file):
        info = match_file[key]
        value = (_bytes_field(1, info["name"]) + _int_field(2, info["stageSize"])
                 + _bytes_field(3, info["md5"]) + _bytes_field(4, info["XXHash"]))
        entry = _int_field(1, key) + _bytes_field(2, value, keep_empty=True)
        out += _bytes_field(2, entry, keep_empty=True)
    return out


# Stored form ------------------------------------------------------------------------------------

def compress(data, method):
    """Methods 0 and 1 (and anything else) gzip, 2 zstd."""
    if method == 2:
        return zstandard.ZstdCompressor(level=3).compress(data)
    return gzip.compress(data, compresslevel=6, mtime=0)


def aes_ctr(key_hex, data):
    """AES-CTR with the all-zero initial counter block; encryption and decryption alike."""
    cipher = Cipher(algorithms.AES(bytes.fromhex(key_hex)), modes.CTR(b"\0" * 16))
    worker = cipher.encryptor()
    return worker.update(data) + worker.finalize()


def stored(key_hex, plain, method):
    return aes_ctr(key_hex, compress(plain, method))


# Content ----------------------------------------------------------------------------------------

_RANDOM_PIECE = 64 << 20  # randbytes counts bits in a C int: larger files are made in pieces


def random_bytes(seed, size, incompressible=False):
    rng = random.Random(seed)
    pieces = [rng.randbytes(min(_RANDOM_PIECE, size - at)) for at in range(0, size, _RANDOM_PIECE)]
    data = b"".join(pieces)
    return data if incompressible else data.translate(_ALPHABET)


def content_key(content_id, seed):
    return hashlib.md5("key:{}:{}".format(content_id, seed).encode()).hexdigest()


def cut_blocks(data, block_length):
    return [data[i:i + block_length] for i in range(0, len(data), block_length)]


def apply_edits(blocks, edits, block_length, seed_base, incompressible=False):
    """Whole-block edits in the order given; indexes refer to the list as it stands then."""
    blocks = list(blocks)
    for n, edit in enumerate(edits):
        op, at = edit["op"], edit["block"]
        seed = edit.get("seed", seed_base * 1000 + n)
        if op == "replace":
            blocks[at] = random_bytes(seed, len(blocks[at]), incompressible)
        elif op == "insert":
            count = edit.get("count", 1)
            blocks[at:at] = [random_bytes(seed * 100 + k, block_length, incompressible)
                             for k in range(count)]
        elif op == "drop":
            del blocks[at]
        else:
            raise ValueError("unknown edit op {!r}".format(op))
    for block in blocks[:-1]:
        if len(block) != block_length:
            raise ValueError("an edit left a short block before the end of the file")
    return blocks


def is_safe_name(name):
    """A relative name that stays below its folder ("\\" and "/" both separate)."""
    parts = name.replace("\\", "/").split("/")
    return ("\0" not in name and not name.startswith(("/", "\\"))
            and ":" not in parts[0] and all(p not in ("", ".", "..") for p in parts))


def given_bytes(spec, sources):
    """The bytes a file's description gives: its "text" as UTF-8, or the bytes of its "source"
    (a key of `sources`, else a path); None when it names neither."""
    if "text" in spec:
        return spec["text"].encode("utf-8")
    if "source" in spec:
        with open(sources.get(spec["source"], spec["source"]), "rb") as f:
            return f.read()
    return None


def load_description(description, overrides=None):
    """A description given as is, or by the name of a ready-made one; top-level keys of
    `overrides` replace the description's."""
    if isinstance(description, str):
        if not description.replace("-", "").replace("_", "").isalnum():
            raise ValueError("not a description name: {!r}".format(description))
        with open(os.path.join(DESCRIPTIONS, description + ".json"), encoding="utf-8") as f:
            description = json.load(f)
    return dict(description, **(overrides or {}))


class Generator:
    def __init__(self, description, outdir, cdn_base, trees_dir=None):
        self.d = description
        self.outdir = outdir
        self.cdn_base = cdn_base.rstrip("/")
        self.trees_dir = trees_dir
        self.seed = description.get("seed", 1)
        self.block_length = description.get("block_length", 4096)
        self.blocks_per_chunk = description.get("blocks_per_chunk", 4)
        self.size_scale = description.get("size_scale", 1)
        self.table = {"contents": {}}
        self.report = {}

    def _write(self, relative, data):
        path = os.path.join(self.outdir, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return self.cdn_base + "/" + relative

    def _default_seed(self, version, name):
        text = "{}:{}:{}".format(self.seed, version, name).encode()
        return int(hashlib.md5(text).hexdigest()[:12], 16)

    def run(self):
        content_id = self.d["content_id"]
        key = self.d.get("aes_key") or content_key(content_id, self.seed)
        versions = {}
        for version in self.d["versions"]:
            base = versions.get(version.get("base"))
            built = self._downloadable(content_id, key, version, base)
            versions[version["version"]] = built
            subs, dlcs_built = [], []
            for dlc in version.get("dlcs", []):
                dlc_key = dlc.get("aes_key") or content_key(dlc["content_id"], self.seed)
                dlc_built = self._downloadable(dlc["content_id"], dlc_key, dlc, None)
                dlcs_built.append(dlc_built)
                subs.append(dict(dlc_built["entry"], content_id=dlc["content_id"],
                                 version=dlc["version"]))
                self._register(dlc["content_id"], dlc["version"], dlc_built["entry"],
                               dlc.get("app_id", self.d.get("app_id", 0)), [], {})
                self._report(dlc["content_id"], dlc["version"], dlc_built, [])
            self._register(content_id, version["version"], built["entry"],
                           self.d.get("app_id", 0), subs, version.get("switches", {}))
            self._report(content_id, version["version"], built, dlcs_built)
            if base is not None:
                self.report[str(content_id)][version["version"]].update(
                    changes(version, base, built))
        os.makedirs(self.outdir, exist_ok=True)
        for name, data in (("service.json", self.table), ("report.json", self.report)):
            with open(os.path.join(self.outdir, name), "w", encoding="utf-8") as f:
                json.dump(data, f, indent=1, sort_keys=True, ensure_ascii=False)
        return {"table": self.table, "report": self.report}

    def _register(self, content_id, version, entry, app_id, subs, switches):
        record = dict(entry)
        record["app_id"] = app_id
        record["sub_downloadables"] = subs
        record["switches"] = switches
        self.table["contents"].setdefault(str(content_id), {})[version] = record

    def _report(self, content_id, version, built, dlcs_built):
        record = {"objects": built["objects"]}
        if self.trees_dir is not None:
            folder = os.path.join(self.trees_dir, str(content_id), version)
            record["tree"] = folder
            record["not_in_tree"] = self._write_tree(folder, [built])
            if dlcs_built:
                record["tree_with_dlcs"] = folder + "+dlcs"
                self._write_tree(record["tree_with_dlcs"], [built] + dlcs_built)
        self.report.setdefault(str(content_id), {})[version] = record

    @staticmethod
    def _write_tree(folder, downloadables):
        """Writes the plain files and folders; answers the names that would leave the folder."""
        skipped = []
        os.makedirs(folder, exist_ok=True)
        for built in downloadables:
            for name, record in built["records"].items():
                if not is_safe_name(name):
                    skipped.append(name)
                    continue
                path = os.path.join(folder, *name.replace("\\", "/").split("/"))
                if record["dir"]:
                    os.makedirs(path, exist_ok=True)
                    continue
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(b"".join(built["sources"][name]))
        return skipped

    def _downloadable(self, content_id, key, version, base):
        did = version["downloadable_id"]
        root = "{}/{}".format(content_id, did)
        files, links, sources, chunk_lists = [], [], {}, {}
        objects = {"heads": {}, "compatible_heads": {}, "cross": {}, "chunks": {}}
        base_sources = base["sources"] if base else {}
        for index, spec in enumerate(version.get("files", [])):
            name = spec["name"]
            if spec.get("dir"):
                files.append(self._dir_record(name))
                continue
            blocks = self._blocks_of(spec, base_sources, version["version"])
            sources[name] = blocks
            record, chunks = self._file_record(content_id, key, root, index, name, blocks, spec,
                                               version, base, objects)
            files.append(record)
            chunk_lists[name] = chunks
        for link in version.get("links", []):
            links.append({"name": link["name"], "target": link["target"]})
        manifest = {
            "files": files,
            "links": links,
            "download_size": sum(f["download_size"] for f in files),
            "stage_size": sum(f["stage_size"] for f in files),
            "pb_size": sum(f["pb_size_v2"] for f in files),
            "extra": {"IgnorePaths": version.get("ignore_paths", [])},
        }
        text = json.dumps(manifest, indent=1).encode()
        objects["manifest"] = root + "/manifest.json"
        url = self._write(objects["manifest"], text)
        entry = {"downloadable_id": did, "manifest_url": url, "manifest_xxh": xxh(text),
                 "aes_key": key}
        return {"entry": entry, "sources": sources, "records": {f["name"]: f for f in files},
                "downloadable_id": did, "objects": objects, "chunks": chunk_lists}

    def _blocks_of(self, spec, base_sources, version):
        name = spec["name"]
        seed = spec.get("seed", self._default_seed(version, name))
        incompressible = spec.get("incompressible", False)
        if spec.get("same") or "edits" in spec:
            if name not in base_sources:
                raise ValueError("{} has no earlier version to edit".format(name))
            if spec.get("same"):
                return list(base_sources[name])
            return apply_edits(base_sources[name], spec["edits"], self.block_length, seed,
                               incompressible)
        given = given_bytes(spec, self.d.get("sources", {}))
        if given is not None:
            return cut_blocks(given, self.block_length)
        data = random_bytes(seed, spec.get("size", 0) // self.size_scale, incompressible)
        blocks = cut_blocks(data, self.block_length)
        if "copy_from" in spec:
            if len(data) % self.block_length:
                raise ValueError("{}: size must be whole blocks before copied ones".format(name))
            blocks += base_sources[spec["copy_from"]]
        return blocks

    @staticmethod
    def _dir_record(name):
        return {"name": name, "dir": 1, "index_url": "", "index_url_v2": "", "index_xxh": "",
                "index_xxh_v2": "", "index_dir": "", "stage_size": 0, "download_size": 0,
                "pb_size": 0, "pb_size_v2": 0, "cross_file_index": [],
                "cross_file_index_v2": [], "md5": "", "xxh": "", "compress_method": 0,
                "modify_time": 0}

    def _chunks(self, content_id, key, name, blocks, method, cptb, objects):
        """Chunks of consecutive blocks; returns (block records, v2 chunks, compatible chunks)."""
        sums, chunks, compatible = [], [], []
        paths = objects["chunks"].setdefault(name, [])
        offset = 0
        for first in range(0, len(blocks), self.blocks_per_chunk):
            group = blocks[first:first + self.blocks_per_chunk]
            plain = b"".join(group)
            chunk_index = first // self.blocks_per_chunk
            chunk_id = hashlib.md5(name.encode() + b"\0" + str(chunk_index).encode() + b"\0"
                                   + plain).hexdigest()
            inner = 0
            for block in group:
                sums.append({"offset": offset, "len": len(block),
                             "sum1": checksum1(block[:SUM1_BYTES]), "sum2": md5(block),
                             "sum3": xxh(block), "chunkId": chunk_id, "chunkOffset": inner})
                offset += len(block)
                inner += len(block)
            body = stored(key, plain, method)
            folder = "{}/chunks/m{}/".format(content_id, method)
            url = self._write(folder + chunk_id, body)
            paths.append(folder + chunk_id)
            chunks.append({"chunkId": chunk_id, "chunkSize": len(body),
                           "decompressSize": len(plain), "url": url})
            if cptb:
                gz = stored(key, plain, 1)
                gz_url = self._write(folder + chunk_id + "_cptb", gz)
                paths.append(folder + chunk_id + "_cptb")
                compatible.append({"chunkId": chunk_id, "chunkSize": len(gz),
                                   "decompressSize": len(plain), "url": gz_url})
            else:
                compatible.append(dict(chunks[-1]))
        return sums, chunks, compatible

    def _head(self, name, blocks, sums, chunks, shuffle, chunk_id=None):
        order = list(sums)
        if shuffle:
            random.Random(len(order)).shuffle(order)
        if chunk_id is not None and chunks:
            first = chunks[0]["chunkId"]
            order = [dict(s, chunkId=chunk_id) if s["chunkId"] == first else s for s in order]
            chunks = [dict(chunks[0], chunkId=chunk_id)] + chunks[1:]
        return encode_sum_head({
            "path": name, "blockLength": self.block_length,
            "remainderLength": len(blocks[-1]) if blocks else 0,
            "checksumCount": len(blocks), "sums": order, "chunks": chunks})

    def _file_record(self, content_id, key, root, index, name, blocks, spec, version, base,
                     objects):
        method = spec.get("compress_method", 0)
        data = b"".join(blocks)
        sums, chunks, compatible = self._chunks(content_id, key, name, blocks, method,
                                              spec.get("cptb"), objects)
        shuffle = spec.get("shuffle_blocks", False)
        head_v2 = self._head(name, blocks, sums, chunks, shuffle, spec.get("chunk_id"))
        head_v1 = self._head(name, blocks, sums, compatible, shuffle, spec.get("chunk_id"))
        objects["heads"][name] = "{}/index/{}.v2".format(root, index)
        objects["compatible_heads"][name] = "{}/index/{}.gz".format(root, index)
        index_url_v2 = self._write(objects["heads"][name], stored(key, head_v2, method))
        index_url = self._write(objects["compatible_heads"][name], stored(key, head_v1, 1))
        record = {
            "name": name, "index_url": index_url, "index_url_v2": index_url_v2,
            "index_xxh": xxh(head_v1), "index_xxh_v2": xxh(head_v2), "index_dir": "",
            "stage_size": len(data), "download_size": sum(c["chunkSize"] for c in chunks),
            "pb_size": len(head_v1), "pb_size_v2": len(head_v2),
            "cross_file_index": [], "cross_file_index_v2": [],
            "md5": md5(data), "xxh": spec.get("xxh", xxh(data)), "dir": 0,
            "compress_method": method, "modify_time": 0,
        }
        wants_cross = base is not None and version.get("cross_file_index")
        if wants_cross and blocks and not spec.get("same"):
            self._cross_file(root, index, key, method, record, sums, version, base, objects)
        return record, (sums, chunks)

    def _cross_file(self, root, index, key, method, record, sums, version, base, objects):
        """Blocks of this file found in old files that the new version does not rebuild."""
        where = {}
        match_file = {}
        for file_index, name in enumerate(sorted(not_rebuilt(version, base))):
            old_record = base["records"][name]
            match_file[file_index] = {"name": name, "stageSize": old_record["stage_size"],
                                      "md5": old_record["md5"], "XXHash": old_record["xxh"]}
            offset = 0
            for block in base["sources"][name]:
                where.setdefault((md5(block), len(block)), (file_index, offset))
                offset += len(block)
        match_result = {}
        for position, block in enumerate(sums):  # sums are in offset order
            found = where.get((block["sum2"], block["len"]))
            if found:
                match_result[position] = found
        if not match_result:
            return
        used = {fi for fi, _ in match_result.values()}
        match_file = {k: v for k, v in match_file.items() if k in used}
        plain = encode_cross_file_index(match_result, match_file)
        origin = str(base["downloadable_id"])
        paths = objects["cross"].setdefault(record["name"], [])
        for field, use_method, suffix in (("cross_file_index_v2", method, "v2"),
                                          ("cross_file_index", 1, "gz")):
            relative = "{}/cross/{}_{}.{}".format(root, index, origin, suffix)
            url = self._write(relative, stored(key, plain, use_method))
            paths.append(relative)
            record[field].append({"downloadable_id": origin, "index_url": url,
                                  "pb_size": len(plain), "xxh": xxh(plain)})


def not_rebuilt(version, base):
    """Files of the base version that `version` neither changes nor adds again: those it keeps
    as they were and those it removes."""
    listed = {spec["name"]: spec for spec in version.get("files", [])}
    return [name for name in base["sources"]
            if name not in listed or listed[name].get("same")]


def changes(version, base, built):
    """What an update from `base` to `version` must fetch: the plain bytes of rebuilt files that
    no usable old block supplies, and the chunks holding them with their served sizes."""
    reusable = set()
    if version.get("cross_file_index"):
        for name in not_rebuilt(version, base):
            reusable.update(base["sources"][name])
    changed_bytes, changed_chunks = 0, {}
    for name, blocks in built["sources"].items():
        old = base["sources"].get(name)
        if old is not None and b"".join(old) == b"".join(blocks):
            continue  # same size and hash: not rebuilt
        usable = reusable | set(old or [])
        sums, chunks = built["chunks"][name]
        served = {c["chunkId"]: c["chunkSize"] for c in chunks}
        for block, block_sum in zip(blocks, sums):
            if block not in usable:
                changed_bytes += len(block)
                changed_chunks[block_sum["chunkId"]] = served[block_sum["chunkId"]]
    return {"changed_bytes": changed_bytes, "changed_chunks": changed_chunks,
            "changed_chunk_bytes": sum(changed_chunks.values())}


def generate(description, outdir, cdn_base, trees_dir=None):
    """Writes the content of `description` under `outdir` (and the plain trees under
    `trees_dir`); returns {"table": the service table, "report": per content and version}."""
    return Generator(description, outdir, cdn_base, trees_dir).run()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description",
                        help="JSON description of the content, or the name of a ready-made one")
    parser.add_argument("outdir", help="folder that the CDN serves")
    parser.add_argument("--cdn-base", required=True,
                        help="address under which OUTDIR is served, e.g. http://127.0.0.1:8080")
    parser.add_argument("--trees", default=None, help="folder for the plain trees of the versions")
    parser.add_argument("--overrides", default="{}",
                        help="JSON object of top-level keys that replace the description's")
    args = parser.parse_args(argv)
    if os.path.isfile(args.description):
        with open(args.description, encoding="utf-8") as f:
            description = json.load(f)
    else:
        description = args.description
    generate(load_description(description, json.loads(args.overrides)), args.outdir,
             args.cdn_base, args.trees)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Generated content, the CDN role's faults and counters, and the distribution role."""

import http.client
import gzip
import json
import os
import random
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

import content  # noqa: E402

DEVSERVER = os.path.join(HERE, "..", "devserver.py")

DESCRIPTION = {
    "content_id": 7, "app_id": 70, "seed": 3, "block_length": 1024, "blocks_per_chunk": 2,
    "versions": [
        {"version": "A", "downloadable_id": 11,
         "files": [{"name": "data", "dir": True},
                   {"name": "data/a.pak", "size": 5000, "compress_method": 2, "cptb": True},
                   {"name": "b.bin", "size": 3000},
                   {"name": "empty.txt", "size": 0}],
         "dlcs": [{"content_id": 8, "version": "1", "downloadable_id": 13,
                   "files": [{"name": "dlc/d.pak", "size": 1500}]}]},
        {"version": "B", "downloadable_id": 12, "base": "A", "cross_file_index": True,
         "files": [{"name": "data", "dir": True},
                   {"name": "data/a.pak", "compress_method": 2,
                    "edits": [{"op": "replace", "block": 1}, {"op": "drop", "block": 0}]},
                   {"name": "b.bin", "same": True},
                   {"name": "c.bin", "size": 2048, "copy_from": "b.bin"}]},
    ],
}


class Encoders(unittest.TestCase):
    def test_checksum1_uses_signed_bytes(self):
        self.assertEqual(content.checksum1(b"abc"), 0x024A0126)
        self.assertEqual(content.checksum1(b"\xff"), 0xFFFFFFFF)
        self.assertEqual(content.checksum1(b"\x80"), 0xFF80FF80)
        self.assertEqual(content.checksum1(b""), 0)

    def test_checksum1_equals_the_weighted_sum(self):
        data = random.Random(4).randbytes(700)
        x = [b - 256 if b > 127 else b for b in data]
        s1, s2 = sum(x), sum((len(x) - i) * v for i, v in enumerate(x))
        self.assertEqual(content.checksum1(data), (s1 & 0xFFFF) + ((s2 & 0xFFFF) << 16))

    def test_aes_ctr_is_its_own_inverse(self):
        key = "00112233445566778899aabbccddeeff"
        self.assertEqual(content.aes_ctr(key, content.aes_ctr(key, b"x" * 40)), b"x" * 40)

    def test_edits_keep_unchanged_block_boundaries(self):
        blocks = [bytes([i]) * 4 for i in range(4)]
        edited = content.apply_edits(blocks, [{"op": "insert", "block": 1, "count": 1, "seed": 1},
                                              {"op": "drop", "block": 3}], 4, 1)
        self.assertEqual(len(edited), 4)
        self.assertEqual(edited[0], blocks[0])
        self.assertEqual(edited[2], blocks[1])
        self.assertEqual(edited[3], blocks[3])

    def test_only_incompressible_bytes_resist_compression(self):
        for incompressible, (low, high) in ((False, (0.0, 0.7)), (True, (0.99, 1.01))):
            data = content.random_bytes(5, 1 << 16, incompressible)
            edited = content.apply_edits([data], [{"op": "replace", "block": 0, "seed": 2}],
                                         1 << 16, 1, incompressible)[0]
            for sample in (data, edited):
                ratio = len(content.compress(sample, 2)) / len(sample)
                self.assertTrue(low <= ratio <= high, (incompressible, ratio))

def tree_of(folder):
    """{relative name: bytes, or None for a folder}."""
    tree = {}
    for parent, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(parent, name)
            relative = os.path.relpath(path, folder).replace(os.sep, "/")
            if os.path.isdir(path):
                tree[relative] = None
            else:
                with open(path, "rb") as f:
                    tree[relative] = f.read()
    return tree


class UpdateDescription(unittest.TestCase):
    """The ready-made versions A and B, scaled down; sizes below are those divided by 64."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.trees = os.path.join(cls.tmp.name, "trees")
        cls.generated = content.generate(content.load_description("update", {"size_scale": 64}),
                                         os.path.join(cls.tmp.name, "cdn"), "http://h/cdn",
                                         cls.trees)
        cls.a = tree_of(os.path.join(cls.trees, "31", "A"))
        cls.b = tree_of(os.path.join(cls.trees, "31", "B"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def manifest(self, version):
        record = self.generated["table"]["contents"]["31"][version]
        path = record["manifest_url"].replace("http://h/cdn", os.path.join(self.tmp.name, "cdn"))
        with open(path, "rb") as f:
            return {entry["name"]: entry for entry in json.load(f)["files"]}

    def test_versions_share_the_key_and_the_dlc_has_its_own(self):
        contents = self.generated["table"]["contents"]
        self.assertEqual(contents["31"]["A"]["aes_key"], contents["31"]["B"]["aes_key"])
        self.assertNotEqual(contents["32"]["1"]["aes_key"], contents["31"]["A"]["aes_key"])
        self.assertEqual(contents["31"]["B"]["sub_downloadables"][0]["downloadable_id"], 3201)

    def test_trees_hold_the_changes_between_the_versions(self):
        self.assertEqual(self.a["empty.txt"], b"")
        self.assertIn("données/地图 été.bin", self.b)
        self.assertIsNone(self.a["maps"])                        # a folder in A ...
        self.assertEqual(len(self.b["maps"]), 9000 // 64)        # ... is a file in B
        self.assertNotIn("old", self.b)                          # folder deleted
        self.assertNotIn("data/unused.bin", self.b)              # file deleted
        self.assertEqual(self.b["data/moved.bin"], self.a["data/move_me.bin"])
        self.assertNotIn("data/move_me.bin", self.b)
        self.assertIn("docs/Readme.txt", self.a)                 # letter case only differs
        self.assertNotIn("docs/Readme.txt", self.b)
        self.assertIn("docs/README.txt", self.b)
        with_dlcs = tree_of(os.path.join(self.trees, "31", "B+dlcs"))
        self.assertEqual(len(with_dlcs["dlc/pack.pak"]), 30000 // 64)
        manifest = self.manifest("B")
        for name, data in self.b.items():
            self.assertEqual(manifest[name]["dir"], int(data is None), name)

    def test_sizes_sit_on_the_worker_group_limits(self):
        sizes = {name: len(data) for name, data in self.a.items() if data is not None}
        self.assertEqual(sizes["data/small_edge.bin"] + 1, sizes["data/medium_edge.bin"])
        self.assertEqual(sizes["data/medium_edge.bin"], 10240 // 64)
        self.assertEqual(sizes["data/medium.pak"] + 1, sizes["bin/game.exe"])
        self.assertEqual(sizes["data/large.pak"], 5242880 // 64)

    def test_edits_keep_the_block_boundaries_of_A(self):
        block = 4096
        old, new = self.a["data/large.pak"], self.b["data/large.pak"]
        self.assertEqual(len(old), len(new))
        changed = [i for i in range(0, len(old), block) if old[i:i + block] != new[i:i + block]]
        self.assertEqual(changed, [4 * block, 5 * block, 6 * block, 7 * block])

    def test_moved_file_has_a_cross_file_index_against_A(self):
        entry = self.manifest("B")["data/moved.bin"]
        self.assertEqual([c["downloadable_id"] for c in entry["cross_file_index_v2"]], ["3101"])
        objects = self.generated["report"]["31"]["B"]["objects"]
        self.assertEqual(len(objects["cross"]["data/moved.bin"]), 2)  # own method and gzip

    def test_report_counts_the_bytes_and_chunks_an_update_must_fetch(self):
        # game.exe: blocks 1 and 3 of 4; small_edge: its one short block; medium.pak: two
        # inserted blocks; large.pak: blocks 4 to 7; new.bin, README.txt and maps whole.
        report = self.generated["report"]["31"]["B"]
        self.assertEqual(report["changed_bytes"],
                         2 * 4096 + 10239 // 64 + 2 * 4096 + 4 * 4096 + 12000 // 64
                         + 1800 // 64 + 9000 // 64)
        self.assertEqual(len(report["changed_chunks"]), 7)
        self.assertEqual(report["changed_chunk_bytes"], sum(report["changed_chunks"].values()))
        cdn = os.path.join(self.tmp.name, "cdn")
        served = {os.path.basename(p): os.path.getsize(os.path.join(cdn, p))
                  for paths in report["objects"]["chunks"].values() for p in paths}
        for chunk_id, size in report["changed_chunks"].items():
            self.assertEqual(served[chunk_id], size)
        self.assertNotIn("changed_bytes", self.generated["report"]["31"]["A"])


class FaultOverrides(unittest.TestCase):
    def test_claimed_hash_chunk_id_and_unsafe_names(self):
        description = {"content_id": 9, "block_length": 1024, "versions": [
            {"version": "A", "downloadable_id": 90, "files": [
                {"name": "a.bin", "size": 3000, "xxh": "0000000000000000", "chunk_id": "../x"},
                {"name": "../evil.bin", "size": 10}]}]}
        with tempfile.TemporaryDirectory() as tmp:
            generated = content.generate(description, os.path.join(tmp, "cdn"), "http://h/cdn",
                                         os.path.join(tmp, "trees"))
            report = generated["report"]["9"]["A"]
            with open(os.path.join(tmp, "cdn", report["objects"]["manifest"]), "rb") as f:
                entry = json.load(f)["files"][0]
            with open(os.path.join(tmp, "cdn", report["objects"]["heads"]["a.bin"]), "rb") as f:
                key = generated["table"]["contents"]["9"]["A"]["aes_key"]
                head = gzip.decompress(content.aes_ctr(key, f.read()))
            chunk_objects = report["objects"]["chunks"]["a.bin"]
            self.assertEqual(entry["xxh"], "0000000000000000")
            self.assertEqual(head.count(b"../x"), 3 + 1)  # the three blocks and their one chunk
            self.assertTrue(all("../" not in path for path in chunk_objects))
            self.assertEqual(report["not_in_tree"], ["../evil.bin"])
            self.assertFalse(os.path.exists(os.path.join(tmp, "evil.bin")))


class GivenBytes(unittest.TestCase):
    """Files whose bytes the description gives: a text, or a source file by path or by name."""

    def test_text_and_source_files_keep_their_bytes_through_versions(self):
        with tempfile.TemporaryDirectory() as tmp:
            program = os.path.join(tmp, "program")
            plain = bytes(range(256)) * 40  # more than two blocks
            with open(program, "wb") as f:
                f.write(plain)
            description = {"content_id": 5, "block_length": 4096, "size_scale": 64,
                           "sources": {"stand-in": program}, "versions": [
                {"version": "A", "downloadable_id": 50, "files": [
                    {"name": "bin", "dir": True},
                    {"name": "bin/by-name", "source": "stand-in"},
                    {"name": "bin/by-path", "source": program},
                    {"name": "bin/by-name.script", "text": "record\nexit 1\n"}]},
                {"version": "B", "downloadable_id": 51, "base": "A", "files": [
                    {"name": "bin", "dir": True},
                    {"name": "bin/by-name", "same": True},
                    {"name": "bin/by-name.script", "text": "Ü\n"}]}]}
            trees = os.path.join(tmp, "trees")
            generated = content.generate(description, os.path.join(tmp, "cdn"), "http://h/cdn",
                                         trees)
            a, b = tree_of(os.path.join(trees, "5", "A")), tree_of(os.path.join(trees, "5", "B"))
            self.assertEqual((a["bin/by-name"], a["bin/by-path"]), (plain, plain))
            self.assertEqual(a["bin/by-name.script"], b"record\nexit 1\n")
            self.assertEqual((b["bin/by-name"], b["bin/by-name.script"]), (plain, "Ü\n".encode()))
            self.assertNotIn("bin/by-path", b)
            with open(os.path.join(tmp, "cdn", generated["report"]["5"]["A"]["objects"]["manifest"]),
                      "rb") as f:
                entries = {e["name"]: e for e in json.load(f)["files"]}
            self.assertEqual(entries["bin/by-name"]["md5"], content.md5(plain))
            self.assertEqual(entries["bin/by-name"]["stage_size"], len(plain))

    def test_a_missing_source_is_an_error(self):
        description = {"content_id": 6, "versions": [
            {"version": "A", "downloadable_id": 60,
             "files": [{"name": "setup", "source": "no-such-stand-in"}]}]}
        with tempfile.TemporaryDirectory() as tmp:
            with self.assertRaises(FileNotFoundError):
                content.generate(description, os.path.join(tmp, "cdn"), "http://h/cdn")


class Roles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.process = subprocess.Popen(
            [sys.executable, DEVSERVER, "--state-dir", os.path.join(cls.tmp.name, "state"),
             "--https-port", "0", "--pinned-port", "0", "--http-port", "0"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        cls.ready = json.loads(cls.process.stdout.readline())
        cls.port = cls.ready["ports"]["http"]
        cls.generated = cls.command({"cmd": "content.generate", "description": DESCRIPTION})

    @classmethod
    def tearDownClass(cls):
        cls.process.stdin.close()
        cls.process.wait(30)
        cls.process.stdout.close()
        cls.tmp.cleanup()

    @classmethod
    def command(cls, message):
        cls.process.stdin.write(json.dumps(message) + "\n")
        cls.process.stdin.flush()
        reply = json.loads(cls.process.stdout.readline())
        assert reply["ok"], reply
        return reply

    def get(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        connection.request("GET", path)
        response = connection.getresponse()
        try:
            return response.status, response.read()
        except http.client.IncompleteRead as e:
            return response.status, e.partial
        finally:
            connection.close()

    def setUp(self):
        self.command({"cmd": "cdn.reset"})
        self.command({"cmd": "distribution.reset"})

    def test_distribution_answers_from_the_table_with_the_dlc(self):
        query = urllib.parse.urlencode({
            "app_content_id": 7, "target_version": "A",
            "target_dlc": json.dumps([{"app_content_id": 8, "version_code": "1"}])})
        status, body = self.get("/app/v1/file_distribution_v2/manifest_url?" + query)
        self.assertEqual(status, 200)
        reply = json.loads(body)
        self.assertEqual(reply["code"], 200)
        data = reply["data"]
        self.assertEqual(data["downloadable_id"], 11)
        self.assertEqual(len(data["sub_downloadable_list"]), 1)
        self.assertNotEqual(data["sub_downloadable_list"][0]["aes_key"], data["aes_key"])
        status, manifest = self.get(urllib.parse.urlsplit(data["manifest_url"]).path)
        self.assertEqual(content.xxh(manifest), data["manifest_xxh"])

    def test_copied_blocks_get_a_cross_file_index(self):
        record = self.generated["table"]["contents"]["7"]["B"]
        status, manifest = self.get(urllib.parse.urlsplit(record["manifest_url"]).path)
        files = {f["name"]: f for f in json.loads(manifest)["files"]}
        self.assertEqual(files["c.bin"]["cross_file_index_v2"][0]["downloadable_id"], "11")
        self.assertEqual(files["b.bin"]["cross_file_index_v2"], [])

    def test_distribution_scripts(self):
        self.command({"cmd": "distribution.set", "content_id": 7, "code": 1007})
        status, body = self.get("/app/v1/file_distribution_v2/manifest_url?app_content_id=7"
                                "&target_version=A")
        self.assertEqual(json.loads(body)["code"], 1007)
        self.command({"cmd": "distribution.set", "content_id": 7, "http_status": 500,
                      "omit_id": True, "use_helvo": True})
        status, body = self.get("/app/v1/file_distribution_v2/manifest_url?app_content_id=7"
                                "&target_version=B")
        self.assertEqual(status, 500)
        data = json.loads(body)["data"]
        self.assertNotIn("downloadable_id", data)
        self.assertTrue(data["use_helvo"])

    def test_cdn_faults_and_counters(self):
        manifest_path = "7/11/manifest.json"
        status, whole = self.get("/cdn/" + manifest_path)
        self.assertEqual(status, 200)
        self.command({"cmd": "cdn.fault", "object": manifest_path, "truncate_at": 10})
        status, part = self.get("/cdn/" + manifest_path)
        self.assertEqual(part, whole[:10])
        self.command({"cmd": "cdn.fault", "object": manifest_path, "alter_at": 3})
        status, altered = self.get("/cdn/" + manifest_path)
        self.assertNotEqual(altered, whole)
        self.assertEqual(self.get("/cdn/" + manifest_path)[1], whole)
        self.command({"cmd": "cdn.fault", "object": manifest_path, "status": 404, "times": 2})
        self.assertEqual(self.get("/cdn/" + manifest_path)[0], 404)
        self.assertEqual(self.get("/cdn/" + manifest_path)[0], 404)
        self.assertEqual(self.get("/cdn/" + manifest_path)[0], 200)
        counters = self.command({"cmd": "cdn.counters", "object": manifest_path})
        self.assertEqual(counters["requests"], 7)
        self.assertEqual(counters["bytes"], 4 * len(whole) + 10)
        self.assertEqual(self.get("/cdn/../service.json")[0], 404)

    def test_held_object_is_served_after_release(self):
        manifest_path = "7/11/manifest.json"
        whole = self.get("/cdn/" + manifest_path)[1]
        self.command({"cmd": "cdn.fault", "object": manifest_path, "hold": "m1"})
        result = []
        fetch = threading.Thread(target=lambda: result.append(self.get("/cdn/" + manifest_path)))
        fetch.start()
        self.command({"cmd": "wait_held", "gate": "m1"})
        self.assertEqual(result, [])
        self.command({"cmd": "release", "gate": "m1"})
        fetch.join(30)
        self.assertEqual(result, [(200, whole)])

    def test_error_body_comes_with_status_200(self):
        manifest_path = "7/11/manifest.json"
        self.command({"cmd": "cdn.fault", "object": manifest_path,
                      "error_body": {"code": 404, "msg": "no such object"}})
        status, body = self.get("/cdn/" + manifest_path)
        self.assertEqual((status, json.loads(body)), (200, {"code": 404, "msg": "no such object"}))
        self.assertNotEqual(self.get("/cdn/" + manifest_path)[1], body)

    def test_counters_by_kind_and_chunk_id(self):
        objects = self.generated["report"]["7"]["B"]["objects"]
        head = objects["heads"]["c.bin"]
        chunk = objects["chunks"]["c.bin"][0]
        for path in (objects["manifest"], head, chunk, chunk, objects["cross"]["c.bin"][0]):
            self.get("/cdn/" + path)
        counters = self.command({"cmd": "cdn.counters"})
        size = lambda path: os.path.getsize(os.path.join(self.generated["dir"], path))
        self.assertEqual(counters["kinds"]["manifest"],
                         {"requests": 1, "bytes": size(objects["manifest"])})
        self.assertEqual(counters["kinds"]["head"], {"requests": 1, "bytes": size(head)})
        self.assertEqual(counters["kinds"]["cross"]["requests"], 1)
        self.assertEqual(counters["chunks"][os.path.basename(chunk)],
                         {"requests": 2, "bytes": 2 * size(chunk)})
        self.command({"cmd": "cdn.reset"})
        self.assertEqual(self.command({"cmd": "cdn.counters"})["chunks"], {})

    def test_generation_takes_a_chosen_base_and_a_name(self):
        generated = self.command({"cmd": "content.generate", "name": "update",
                                  "overrides": {"size_scale": 64},
                                  "base": "http://127.0.0.1:9/elsewhere"})
        record = generated["table"]["contents"]["31"]["A"]
        self.assertTrue(record["manifest_url"].startswith("http://127.0.0.1:9/elsewhere/31/"))
        self.assertTrue(os.path.isdir(generated["report"]["31"]["B"]["tree"]))
        # The CDN still serves what was written, and the first content stays.
        self.assertEqual(self.get("/cdn/31/3101/manifest.json")[0], 200)
        self.assertEqual(self.get("/cdn/7/11/manifest.json")[0], 200)

    def test_backup_listener_serves_the_same_tree(self):
        port = self.command({"cmd": "cdn.backup", "tls": False})["port"]
        url = "http://127.0.0.1:{}/cdn/7/11/manifest.json".format(port)
        with urllib.request.urlopen(url, timeout=30) as response:
            self.assertEqual(response.read(), self.get("/cdn/7/11/manifest.json")[1])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""Generated content, the CDN role's faults and counters, and the distribution role."""

import http.client
import json
import os
import subprocess
import sys
import tempfile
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

    def test_backup_listener_serves_the_same_tree(self):
        port = self.command({"cmd": "cdn.backup", "tls": False})["port"]
        url = "http://127.0.0.1:{}/cdn/7/11/manifest.json".format(port)
        with urllib.request.urlopen(url, timeout=30) as response:
            self.assertEqual(response.read(), self.get("/cdn/7/11/manifest.json")[1])


if __name__ == "__main__":
    unittest.main()

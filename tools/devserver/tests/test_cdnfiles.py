#!/usr/bin/python3
"""The CDN role's plain files: a folder named by the test, over HTTP and HTTPS, byte ranges,
per-file faults and counters, and the signed addresses of a prefix."""

import hashlib
import http.client
import os
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

import byteranges  # noqa: E402
from test_webapi import ServerTestCase, setting  # noqa: E402

BIG = bytes(range(256)) * 1024  # 256 KiB, more than one piece of a reply


class ByteRangeTest(unittest.TestCase):
    def test_range_table(self):
        cases = [
            ("none", None, 10, 200, 0, 10, None),
            ("other-unit", "items=0-1", 10, 200, 0, 10, None),
            ("several", "bytes=0-1,4-5", 10, 200, 0, 10, None),
            ("closed", "bytes=2-5", 10, 206, 2, 6, "bytes 2-5/10"),
            ("open", "bytes=7-", 10, 206, 7, 10, "bytes 7-9/10"),
            ("clipped", "bytes=8-100", 10, 206, 8, 10, "bytes 8-9/10"),
            ("blanks", "bytes = 0 - 0", 10, 206, 0, 1, "bytes 0-0/10"),
            ("at-end", "bytes=10-", 10, 416, 0, 0, "bytes */10"),
            ("backwards", "bytes=5-4", 10, 416, 0, 0, "bytes */10"),
            ("empty-file", "bytes=0-", 0, 416, 0, 0, "bytes */0"),
        ]
        for name, header, size, status, start, end, content_range in cases:
            with self.subTest(name):
                served = byteranges.span(header, size)
                self.assertEqual((served.status, served.start, served.end), (status, start, end))
                self.assertEqual(dict(served.headers).get("Content-Range"), content_range)


class CdnFilesTest(ServerTestCase):
    resets = ("cdn.reset",)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = tempfile.TemporaryDirectory()
        os.makedirs(os.path.join(cls.folder.name, "game", "sub dir"))
        cls.files = {"game/a.bin": BIG, "game/sub dir/b.txt": b"hello plain file", "empty": b""}
        for name, data in cls.files.items():
            with open(os.path.join(cls.folder.name, name), "wb") as f:
                f.write(data)
        cls.bases = cls.server.command(cmd="cdn.files", dir=cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.folder.cleanup()

    def get(self, path, headers=None, plain=True):
        """(status, headers, body); a body cut short gives what arrived."""
        ports = self.server.ready["ports"]
        if plain:
            connection = http.client.HTTPConnection("127.0.0.1", ports["http"], timeout=30)
        else:
            connection = http.client.HTTPSConnection("localhost", ports["https"], timeout=30,
                                                     context=self.server.context)
        try:
            connection.request("GET", path, headers=headers or {})
            reply = connection.getresponse()
            try:
                body = reply.read()
            except http.client.IncompleteRead as e:
                body = e.partial
            return reply.status, dict(reply.getheaders()), body
        finally:
            connection.close()

    def test_files_are_served_over_both_schemes_and_nothing_outside(self):
        self.assertEqual(self.bases["base"], "http://127.0.0.1:{}/cdn/files".format(
            self.server.ready["ports"]["http"]))
        self.assertTrue(self.bases["httpsBase"].startswith("https://localhost:"))
        for plain in (True, False):
            for name, data in self.files.items():
                with self.subTest(name=name, plain=plain):
                    status, headers, body = self.get(
                        "/cdn/files/" + urllib.parse.quote(name), plain=plain)
                    self.assertEqual((status, body), (200, data))
                    self.assertEqual(headers["Accept-Ranges"], "bytes")
        for path in ("/cdn/files/missing", "/cdn/files/game", "/cdn/files/../files/empty",
                     "/cdn/files/game//a.bin", "/cdn/files/%2e%2e/x"):
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0], 404)

    def test_byte_ranges_split_a_file(self):
        parts = [self.get("/cdn/files/game/a.bin", {"Range": "bytes={}-{}".format(a, b)})
                 for a, b in ((0, 99999), (100000, 199999), (200000, "")) ]
        self.assertEqual([p[0] for p in parts], [206, 206, 206])
        self.assertEqual(b"".join(p[2] for p in parts), BIG)
        self.assertEqual(parts[2][1]["Content-Range"],
                         "bytes 200000-{}/{}".format(len(BIG) - 1, len(BIG)))
        status, headers, _ = self.get("/cdn/files/game/a.bin", {"Range": "bytes=262144-"})
        self.assertEqual((status, headers["Content-Range"]), (416, "bytes */262144"))

    def test_faults_apply_per_file_and_per_count(self):
        obj = "files/game/sub dir/b.txt"
        path = "/cdn/files/game/sub%20dir/b.txt"
        whole = self.files["game/sub dir/b.txt"]
        self.server.command(cmd="cdn.fault", object=obj, status=404, times=2)
        self.assertEqual([self.get(path)[0] for _ in range(3)], [404, 404, 200])
        self.server.command(cmd="cdn.fault", object=obj, status=503, times=-1)
        self.assertEqual([self.get(path)[0] for _ in range(3)], [503, 503, 503])
        self.server.command(cmd="cdn.reset")
        self.server.command(cmd="cdn.fault", object=obj, alter_at=2, times=2)
        altered = [self.get(path)[2] for _ in range(3)]
        self.assertEqual(altered[0], altered[1])
        self.assertNotEqual(altered[0], whole)
        self.assertEqual(altered[0][:2] + altered[0][3:], whole[:2] + whole[3:])
        self.assertEqual(altered[2], whole)
        # An altered byte keeps its place in the file whatever range is asked for.
        self.server.command(cmd="cdn.fault", object=obj, alter_at=5)
        self.assertNotEqual(self.get(path, {"Range": "bytes=4-7"})[2], whole[4:8])
        self.server.command(cmd="cdn.fault", object=obj, truncate_at=5)
        self.assertEqual(self.get(path)[2], whole[:5])
        self.assertEqual(self.server.command(cmd="cdn.counters", object=obj)["requests"], 5)

    def test_hold_and_stall_wait_until_released(self):
        obj, path = "files/game/a.bin", "/cdn/files/game/a.bin"
        self.server.command(cmd="cdn.fault", object=obj, hold="plain-1")
        result = []
        fetch = threading.Thread(target=lambda: result.append(self.get(path)))
        fetch.start()
        self.server.command(cmd="wait_held", gate="plain-1")
        self.assertEqual(result, [])
        self.server.command(cmd="release", gate="plain-1")
        fetch.join(30)
        self.assertEqual(result[0][2], BIG)

        self.server.command(cmd="cdn.fault", object=obj, stall_after=70000)
        connection = http.client.HTTPConnection("127.0.0.1", self.server.ready["ports"]["http"],
                                                timeout=30)
        connection.request("GET", path)
        reply = connection.getresponse()
        self.assertEqual(reply.read(70000), BIG[:70000])
        self.server.command(cmd="cdn.reset")  # releases the stall
        with self.assertRaises(http.client.IncompleteRead):
            reply.read()
        connection.close()

    def signed_path(self, path, expiry, key=None):
        key = setting("secret/cdnSignKey") if key is None else key
        key2 = "{:x}".format(expiry)
        key1 = hashlib.md5((key + urllib.parse.unquote(path) + key2).encode()).hexdigest()
        return "{}?key1={}&key2={}".format(path, key1, key2)

    def test_signed_prefix_needs_a_fresh_signature(self):
        self.server.command(cmd="cdn.signed", prefix="files/game/")
        path = "/cdn/files/game/sub%20dir/b.txt"
        later, earlier = int(time.time()) + 43200, int(time.time()) - 1
        cases = [
            ("signed", self.signed_path(path, later), 200),
            ("unsigned", path, 403),
            ("expired", self.signed_path(path, earlier), 403),
            ("other-key", self.signed_path(path, later, key="0" * 26), 403),
            ("encoded-path-digested", self.signed_path(path.replace("%20", " "), later)
             .replace(" ", "%20"), 200),
            ("digest-of-escaped-path", path + "?key1={}&key2={:x}".format(
                hashlib.md5((setting("secret/cdnSignKey") + path + "{:x}".format(later))
                            .encode()).hexdigest(), later), 403),
            ("bad-expiry", path + "?key1=00&key2=zz", 403),
        ]
        for name, target, status in cases:
            with self.subTest(name):
                self.assertEqual(self.get(target)[0], status)
        self.assertEqual(self.get("/cdn/files/empty")[0], 200, "outside the prefix")
        key = setting("secret/cdnSignKey")
        self.assertEqual(len(key), 26)
        self.assertTrue(key.isascii() and key.isalnum())
        self.server.command(cmd="cdn.reset")
        self.assertEqual(self.get(path)[0], 200)


if __name__ == "__main__":
    unittest.main()

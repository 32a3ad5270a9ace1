#!/usr/bin/python3
"""The K204 role: the generated content (packages, lists, cache), the four list addresses per
tag with the scripted "force_reinstall", and the report sink. Usage: test_k204.py CACHE_FOLDER."""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import unittest.mock
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

from test_webapi import ServerTestCase, setting  # noqa: E402
from roles.k204 import content  # noqa: E402

CACHE = sys.argv.pop(1) if len(sys.argv) > 1 else tempfile.mkdtemp()
PROGRAM = "/bin/true"
TAGS = ["_release_v2", "_cbtptr_1017", "_cbtptr_pay", "_cbtptr_0213", "_release_v1"]


def path_of(key):
    return urllib.parse.urlparse(setting("service/k204/" + key)).path


def list_addresses(tag):
    return {"launcher public": path_of("updateBaseUrl") + "/launcher_list" + tag,
            "launcher inner": path_of("innerListBaseUrl") + "/patch_list/k204/launcher_list" + tag,
            "patch public": path_of("updateBaseUrl") + "/patchlst_win" + tag,
            "patch inner": path_of("innerPatchBaseUrl") + "/patch/patchlst_win" + tag}


def launcher_json(body):
    return json.loads(body.split(b"#", 1)[0])


def patch_json(body):
    text = body.decode()
    start = text.index("##########") + 10
    return json.loads(text[start:text.index("###", start)])


class K204Test(ServerTestCase):
    resets = ("k204.reset", "cdn.reset")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.generated = cls.server.command(cmd="k204.generate", cache=CACHE, program=PROGRAM)

    def test_packages_match_their_lists_and_follow_the_package_kinds(self):
        folder = self.generated["folder"]
        total = 0
        for v in self.generated["versions"]:
            listed = v["launcher_list"]
            digits = listed["gameVersion"].replace(".", "")
            names = ["vorm_{}_0_{}.7z".format(digits, c) for c in listed["channels"]]
            names += ["vorm_{}_{}.7z".format(digits, i) for i in range(1, len(listed["gameSize"]))]
            files = []
            for name in names:
                with open(os.path.join(folder, name), "rb") as f:
                    files.append(f.read())
            total += sum(len(f) for f in files)
            per_package = [files[:2]] + [[f] for f in files[2:]]
            for i, variants in enumerate(per_package):
                for c, data in enumerate(variants):
                    pick = (lambda a: a[i][c]) if i == 0 else (lambda a: a[i])
                    self.assertEqual(pick(listed["gameSize"]), len(data), (digits, i, c))
                    self.assertEqual(pick(listed["checkMD5"]), hashlib.md5(data).hexdigest())
                    blocks = pick(listed["checkDataMd5s"])
                    self.assertIn(len(blocks), (1, 2, 3))
                    self.assertEqual(blocks, [hashlib.md5(data[b:b + content.BLOCK]).hexdigest()
                                              for b in range(0, len(data), content.BLOCK)])
            zips, paks = listed["firstPackageZipCount"], listed["firstPackagePakCount"]
            self.assertEqual((zips, paks, len(listed["paks"])), (1, 2, 2))
            self.assertTrue(files[0].startswith(b"7z\xbc\xaf\x27\x1c"))
            self.assertFalse(files[1].startswith(b"7z"), "the self-extractor's bytes come first")
            self.assertIn(b"7z\xbc\xaf\x27\x1c", files[1])
            for pak in files[2:2 + paks]:
                self.assertFalse(pak.startswith(b"7z\xbc\xaf\x27\x1c"), "paks are plain files")
            self.assertTrue(files[-1].startswith(b"7z\xbc\xaf\x27\x1c"))
        self.assertLess(total, 100 * 1024 * 1024)

    def test_the_first_archive_holds_the_title_tree(self):
        listed = self.generated["versions"][0]["launcher_list"]
        digits = listed["gameVersion"].replace(".", "")
        archive = os.path.join(self.generated["folder"], "vorm_{}_0_zorvan.7z".format(digits))
        names = subprocess.run(["7zz", "l", "-slt", "-ba", archive], check=True,
                               capture_output=True, text=True).stdout
        paths = {line[len("Path = "):] for line in names.splitlines()
                 if line.startswith("Path = ")}
        for expected in ("Client/Binaries/Win64/tarnfell.exe",
                         "Client/Binaries/Win64/Orlimar.Kiv.Pay.dll",
                         "Client/Documents/Patch/Bin/bin_zorvan", "Client/Backup", "Engine",
                         "Client/Content/cloudfilesys/firstpack", "Client/Content/cloudfilesys/res",
                         "Client/Content/cloudfilesys/patchcache"):
            self.assertIn(expected, paths)
        script = subprocess.run(["7zz", "e", "-so", archive,
                                 "Client/Binaries/Win64/tarnfell.exe.script"],
                                check=True, capture_output=True).stdout
        self.assertEqual(script.splitlines(),
                         [b"launcher 2|50|1048576&2097152|1024|10", b"launcher-plain 11",
                          b"launcher-plain 12", b"launcher-plain 8", b"wait-game -"],
                         "the title reports its extended download done and keeps running")

    def test_a_second_generation_comes_from_the_cache(self):
        summary = os.path.join(self.generated["folder"], "summary.json")
        before = os.stat(summary).st_mtime_ns
        again = self.server.command(cmd="k204.generate", cache=CACHE, program=PROGRAM)
        self.assertEqual(again["folder"], self.generated["folder"])
        self.assertEqual(again["versions"], self.generated["versions"])
        self.assertEqual(os.stat(summary).st_mtime_ns, before)

    def test_every_tag_has_four_list_addresses_with_the_scripted_values(self):
        s = self.server
        versions = self.generated["versions"]
        s.command(cmd="k204.set", tag="_cbtptr_pay", version=1, force_reinstall=3)
        for tag in TAGS:
            expected = (versions[1], 3) if tag == "_cbtptr_pay" else (versions[0], 0)
            for name, address in list_addresses(tag).items():
                with self.subTest(tag=tag, address=name):
                    status, _, body = s.call("GET", address)
                    self.assertEqual(status, 200)
                    if name.startswith("launcher"):
                        self.assertTrue(body.endswith(b"\n") and b"}#" in body)
                        listed = launcher_json(body)
                        self.assertEqual(listed["gameVersion"],
                                         expected[0]["launcher_list"]["gameVersion"])
                        self.assertEqual(listed["force_reinstall"], expected[1])
                    else:
                        self.assertIn(b"##########", body)
                        self.assertEqual(patch_json(body), expected[0]["patch_list"])
        s.command(cmd="k204.set", version=1, force_reinstall=1)
        listed = launcher_json(s.call("GET", list_addresses("_release_v2")["launcher public"])[2])
        self.assertEqual((listed["gameVersion"], listed["force_reinstall"]), ("1.0.13.400", 1))

    def test_packages_are_served_in_byte_ranges_with_the_cdn_faults_and_counters(self):
        s = self.server
        digits = self.generated["versions"][0]["launcher_list"]["gameVersion"].replace(".", "")
        name = "vorm_{}_1.7z".format(digits)
        with open(os.path.join(self.generated["folder"], name), "rb") as f:
            data = f.read()
        address = path_of("packageBaseUrl") + "/" + name
        for plain in (False, True):
            with self.subTest(plain=plain):
                status, headers, body = s.call("GET", address, headers={"Range": "bytes=5-14"},
                                               plain=plain)
                self.assertEqual((status, body), (206, data[5:15]))
                self.assertEqual(headers["Content-Range"], "bytes 5-14/{}".format(len(data)))
        status, headers, _ = s.call("GET", address,
                                    headers={"Range": "bytes={}-".format(len(data))})
        self.assertEqual((status, headers["Content-Range"]), (416, "bytes */{}".format(len(data))))
        last = content.BLOCK
        status, _, body = s.call("GET", address, headers={"Range": "bytes={}-".format(last)})
        self.assertEqual((status, body), (206, data[last:]))

        s.command(cmd="cdn.fault", object="k204/" + name, status=503)
        self.assertEqual(s.call("GET", address)[0], 503)
        s.command(cmd="cdn.fault", object="k204/" + name, alter_at=last + 1)
        status, _, body = s.call("GET", address, headers={"Range": "bytes={}-".format(last)})
        self.assertEqual(body[1], data[last + 1] ^ 0xFF)
        self.assertEqual(body[2:], data[last + 2:])
        self.assertEqual(s.command(cmd="cdn.counters", object="k204/" + name)["requests"], 6)
        self.assertEqual(s.call("GET", path_of("packageBaseUrl") + "/../summary.json")[0], 404)
        self.assertEqual(s.call("GET", path_of("packageBaseUrl") + "/absent.7z")[0], 404)

    def test_the_report_sink_records_decoded_fields_in_order(self):
        s = self.server
        body = "type=Install&logContent=a%26b%3Dc%20d%2Be&state=&index=3"
        status, _, _ = s.call("POST", path_of("reportEndpoint"), body=body.encode(),
                              headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 200)
        s.call("POST", path_of("reportEndpoint"), body=b"")
        s.command(cmd="k204.wait_reports", count=2, timeout=5)
        reports = s.command(cmd="k204.reports")["reports"]
        self.assertEqual(reports[0]["body"], body)
        self.assertEqual(reports[0]["fields"], [["type", "Install"], ["logContent", "a&b=c d+e"],
                                                ["state", ""], ["index", "3"]])
        self.assertEqual(reports[1], {"body": "", "fields": []})
        s.command(cmd="k204.reset")
        self.assertEqual(s.command(cmd="k204.reports")["reports"], [])


class StaleSetTest(unittest.TestCase):
    def test_a_new_set_removes_the_stale_sets_of_its_program_only(self):
        cache = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, cache)
        mine, other = content.program_id(PROGRAM), content.program_id("/bin/false")
        kept = ["k204-{}-{}".format(other, "1" * 16),  # another program's set
                ".k204-unfinished",                      # a generation under way
                "notes"]
        stale = ["k204-{}-{}".format(mine, "0" * 16),   # an earlier generator or program build
                 "k204-0123456789abcdef"]               # named before sets carried their program
        for name in kept + stale:
            os.makedirs(os.path.join(cache, name, "sub"))

        def small_version(out, _program, version, _rng):
            with open(os.path.join(out, version["gameVersion"]), "wb") as f:
                f.write(b"package")
            return {"gameVersion": version["gameVersion"]}, {}

        with unittest.mock.patch.object(content, "generate_version", small_version):
            generated = content.generate(cache, PROGRAM)
        self.assertEqual(generated["folder"], os.path.join(cache, content.set_name(PROGRAM)))
        self.assertEqual(sorted(os.listdir(cache)), sorted(kept + [content.set_name(PROGRAM)]))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""The web API role: session, state, QR-code flow, served content and the services beside the
web API, over a running devserver."""

import base64
import hashlib
import http.client
import json
import os
import re
import ssl
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import zlib

import xxhash
from cryptography.hazmat.primitives.asymmetric import ed25519

HERE = os.path.dirname(os.path.abspath(__file__))
DEVSERVER = os.path.join(HERE, "..", "devserver.py")
SHIPPED_SETTINGS = os.path.join(HERE, "..", "..", "..", "share", "environments.json")
APP_KEY = "dGVzdC1hcHAta2V5LTAxMjM0NQ=="
NS_TOKEN = "Ns7Tok3nAbc"
CATALOGUE = os.path.join(HERE, "..", "catalogue")
TITLE_FILES = ["w61904_patchmd5_windows_normal.txt", "p731_pc_public_patchmd5_win_high.txt",
               "ZorvaGame_p731_pc_public_pathrun_pc_game_md5_engine_formal.txt"]


def png_data(data):
    """The joined IDAT chunks of a PNG."""
    position, joined = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        if kind == b"IDAT":
            joined += data[position + 8:position + 8 + length]
        position += 12 + length
    return joined


def check_png(test, data):
    """Checks the signature, every chunk's CRC and that the image data inflates to the size
    IHDR gives (8-bit RGB); returns (width, height)."""
    test.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
    position, chunks = 8, {}
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        payload = data[position + 8:position + 8 + length]
        crc = struct.unpack(">I", data[position + 8 + length:position + 12 + length])[0]
        test.assertEqual(zlib.crc32(kind + payload) & 0xFFFFFFFF, crc, kind)
        chunks.setdefault(kind, b"")
        chunks[kind] += payload
        position += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    test.assertEqual((depth, colour), (8, 2))
    test.assertEqual(len(zlib.decompress(chunks[b"IDAT"])), (1 + 3 * width) * height)
    test.assertIn(b"IEND", chunks)
    return width, height


def top_level_atoms(data):
    atoms, position = [], 0
    while position < len(data):
        size, kind = struct.unpack(">I4s", data[position:position + 8])
        atoms.append((kind, data[position + 8:position + size]))
        position += size
    return atoms


def strip_comments(text):
    """A title document without its comment lines and trailing "#" line."""
    return b"\n".join(line for line in text.splitlines()
                      if not line.lstrip().startswith((b"//", b"#")))


def setting(key):
    with open(SHIPPED_SETTINGS, encoding="utf-8") as f:
        return json.load(f)["settings"][key]


def write_settings(folder):
    """The shipped data file with this test's analytics app key and name-service token."""
    with open(SHIPPED_SETTINGS, encoding="utf-8") as f:
        data = json.load(f)
    data.setdefault("environments", {})["analyticsAppKey"] = {"live": APP_KEY, "qa": APP_KEY}
    data["settings"]["service/nsTool/token"] = NS_TOKEN
    path = os.path.join(folder, "environments.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f)
    return path


class Server:
    def __init__(self, folder, sources=None, extra=()):
        named = [a for name, path in (sources or {}).items()
                 for a in ("--source", "{}={}".format(name, path))] + list(extra)
        self.process = subprocess.Popen(
            [sys.executable, DEVSERVER, "--state-dir", os.path.join(folder, "state"),
             "--settings", write_settings(folder), "--https-port", "0",
             "--pinned-port", "0", "--http-port", "0"] + named,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.ready = json.loads(self.process.stdout.readline())
        self.context = ssl.create_default_context(cafile=self.ready["ca"])
        self.sid = None

    def command(self, **message):
        self.process.stdin.write(json.dumps(message) + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        assert answer["ok"], answer
        return answer

    def stop(self):
        self.process.stdin.close()
        self.process.wait(30)
        self.process.stdout.close()

    def call(self, method, path, query=None, body=None, headers=None, plain=False):
        """(status, headers, body bytes) of one exchange."""
        if plain:
            connection = http.client.HTTPConnection("127.0.0.1", self.ready["ports"]["http"], timeout=30)
        else:
            connection = http.client.HTTPSConnection("localhost", self.ready["ports"]["https"],
                                                     context=self.context, timeout=30)
        if query:
            path += "?" + urllib.parse.urlencode(query)
        all_headers = dict(headers or {})
        if self.sid:
            all_headers["Cookie"] = "sid=" + self.sid
        data = body if isinstance(body, bytes) or body is None else json.dumps(body).encode()
        connection.request(method, path, data, all_headers)
        reply = connection.getresponse()
        result = reply.status, dict(reply.getheaders()), reply.read()
        connection.close()
        return result

    def api(self, method, path, query=None, body=None, headers=None):
        status, _, data = self.call(method, path, query, body, headers)
        reply = json.loads(data)
        return status, reply

    def sdk_sign_in(self, account="player@example.org", password="player-pass-1"):
        """The SAUTH fields of a sign-in at the account SDK's service."""
        _, reply = self.api("POST", "/b27/sdk/login",
                            body={"app_id": setting("service/varsk/appId"), "account": account,
                                  "password": password})
        assert reply["code"] == 0, reply
        return reply["data"]

    def sign_in(self, account="player@example.org", password="player-pass-1"):
        sauth = self.sdk_sign_in(account, password)
        _, reply = self.api("POST", "/app/v1/login",
                            body={"sauth_json": json.dumps(sauth), "state": ""})
        self.sid = reply["data"]["sid"]
        return reply


def update_key(server):
    """The server's public update key, read from the file the programs' setting names."""
    with open(server.ready["updateKey"], "rb") as f:
        return ed25519.Ed25519PublicKey.from_public_bytes(base64.b64decode(f.read().strip()))


class ServerTestCase(unittest.TestCase):
    """One server per test class; every test starts from the roles' reset state."""
    resets = ("webapi.reset",)

    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory()
        cls.server = Server(cls._tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls._tmp.cleanup()

    def setUp(self):
        for command in self.resets:
            self.server.command(cmd=command)
        self.server.sid = None


class WebApiTest(ServerTestCase):
    pass

    def test_personal_routes_need_a_session_and_logout_forgets_it(self):
        s = self.server
        _, reply = s.api("GET", "/app/v1/friend/list", {"page": '{"cursor":"","p_size":10}'})
        self.assertEqual(reply["code"], 2003)
        login = s.sign_in()["data"]
        self.assertEqual(login["id"], "1001")
        _, reply = s.api("GET", "/app/v1/friend/list", {"page": '{"cursor":"","p_size":10}'})
        self.assertEqual(reply["code"], 200)
        self.assertEqual([u["id"] for u in reply["data"]["users"]], ["1002", "1003"])
        s.api("POST", "/app/v1/login/logout")
        self.assertEqual(s.api("GET", "/app/v1/user")[1]["code"], 2003)

    def test_friends_belong_to_the_signed_in_user(self):
        s = self.server
        page = {"page": '{"cursor":"","p_size":10}'}
        code = s.command(cmd="webapi.login_code", user_id="2001")["code"]
        query = {"code": code, "create_guest_confirm_code": "", "state": "", "login_type": ""}
        login = s.api("GET", "/app/v1/login", query)[1]["data"]
        self.assertEqual(login["id"], "2001")
        s.sid = login["sid"]
        sizes, cursor = [], ""
        while True:
            data = s.api("GET", "/app/v1/friend/list",
                         {"page": json.dumps({"cursor": cursor, "p_size": 10})})[1]["data"]
            sizes.append(len(data["users"]))
            cursor = data["page"]["cursor"]
            if not cursor:
                break
        self.assertEqual(sizes, [10, 10, 3])
        pins = s.api("GET", "/app/v1/friend/pin_top/list", page)[1]["data"]["users"]
        self.assertEqual([u["id"] for u in pins], ["2009", "2003", "2017"])
        self.assertEqual(s.api("GET", "/app/v1/friend/request/count")[1]["data"]["count"], 5)
        own = s.api("GET", "/app/v1/user/online_status", {"ids": '["2001","2007"]'})[1]["data"]
        self.assertEqual(own[0]["playing_apps"][0]["app_id"], 7)
        self.assertEqual((own[1]["is_online"], len(own[1]["playing_apps"])), (False, 1),
                         "one friend plays while reported offline")
        s.command(cmd="webapi.friend_status", user_id="2001",
                  playing_apps=[{"app_id": 7, "display_name": "G", "device_ids": ["d1", "d2"]}])
        own = s.api("GET", "/app/v1/user/online_status", {"ids": '["2001"]'})[1]["data"]
        self.assertEqual(own[0]["playing_apps"][0]["device_ids"], ["d1", "d2"])
        counts = [len(s.api("GET", "/app/v1/user/game_account", {"id": i})[1]["data"]
                      ["game_accounts"]) for i in ("2002", "2003", "2004", "2005")]
        self.assertEqual(counts, [0, 1, 3, 5])

        # The catalogue's player keeps its own friends.
        s.sid = None
        s.sign_in()
        users = s.api("GET", "/app/v1/friend/list", page)[1]["data"]["users"]
        self.assertEqual([u["id"] for u in users], ["1002", "1003"])

    def _sign_in_social(self):
        s = self.server
        code = s.command(cmd="webapi.login_code", user_id="2001")["code"]
        query = {"code": code, "create_guest_confirm_code": "", "state": "", "login_type": ""}
        s.sid = s.api("GET", "/app/v1/login", query)[1]["data"]["sid"]

    def test_the_social_search_marks_its_matches_and_knows_each_relation(self):
        s = self.server
        self._sign_in_social()
        found, cursor, sizes = [], "", []
        while True:
            data = s.api("GET", "/app/v1/user/search",
                         {"keyword": "STAR", "page": json.dumps({"cursor": cursor, "p_size": 10})}
                         )[1]["data"]
            sizes.append(len(data["users"]))
            found += data["users"]
            cursor = data["page"]["cursor"]
            if not cursor:
                break
        self.assertEqual(sizes, [10, 3])
        by_id = {u["id"]: u for u in found}
        self.assertEqual(by_id["2002"]["name"], "Aria <highlight>Star</highlight>")
        self.assertEqual({u["friend_type"] for u in found}, {1, 2, 4})
        self.assertEqual((by_id["2035"]["friend_type"], by_id["2030"]["friend_type"]), (2, 4))
        self.assertEqual(by_id["2030"]["received_pending_friend_request"], {"request_id": 9100})
        self.assertIsNone(by_id["2002"]["received_pending_friend_request"])
        self.assertIn(":%d/static/avatar/2002.png" % s.ready["ports"]["https"], by_id["2002"]["avatar"],
                      "pictures on the listener the request reached")
        data = s.api("GET", "/app/v1/user/search", {"keyword": "aria@",
                                                   "page": '{"cursor":"","p_size":10}'})[1]["data"]
        self.assertEqual(data["users"][0]["email"], "<highlight>aria@</highlight>example.org")

    def test_social_commands_change_the_lists_and_refuse_remarks(self):
        s = self.server
        self._sign_in_social()
        page = {"page": '{"cursor":"","p_size":30}'}
        s.command(cmd="webapi.friend_requests", count=65)
        self.assertEqual(s.api("GET", "/app/v1/friend/request/count")[1]["data"]["count"], 65)
        requests = s.api("GET", "/app/v1/friend/request/list", page)[1]["data"]["requests"]
        self.assertEqual((len(requests), requests[0]["request_id"]), (30, 9200))
        # Without an open push connection the change is made and nothing is sent.
        self.assertEqual(s.command(cmd="webapi.send_request", from_id="2035")["sent"], 0)
        self.assertEqual(s.api("GET", "/app/v1/friend/request/count")[1]["data"]["count"], 66)
        s.command(cmd="webapi.befriend", friend_id="2035")
        s.command(cmd="webapi.unfriend", friend_id="2009")
        ids, cursor = [], ""
        while True:
            data = s.api("GET", "/app/v1/friend/list",
                         {"page": json.dumps({"cursor": cursor, "p_size": 10})})[1]["data"]
            ids += [u["id"] for u in data["users"]]
            self.assertEqual({u["friend_type"] for u in data["users"]}, {1})
            cursor = data["page"]["cursor"]
            if not cursor:
                break
        self.assertIn("2035", ids)
        self.assertNotIn("2009", ids)
        pins = s.api("GET", "/app/v1/friend/pin_top/list", page)[1]["data"]["users"]
        self.assertEqual([u["id"] for u in pins], ["2003", "2017"])
        s.command(cmd="webapi.refuse_remark", code=4001, msg="Name not allowed")
        _, reply = s.api("PATCH", "/app/v1/friend/remark_name",
                         body={"user_id": "2002", "remark_name": "Pal"})
        self.assertEqual((reply["code"], reply["msg"]), (4001, "Name not allowed"))

    def test_unknown_account_and_unknown_code_do_not_sign_in(self):
        s = self.server
        _, reply = s.api("POST", "/app/v1/login",
                         body={"sauth_json": '{"account_id":"nobody"}', "state": ""})
        self.assertNotEqual(reply["code"], 200)
        query = {"code": "made-up", "create_guest_confirm_code": "", "state": "", "login_type": ""}
        self.assertNotEqual(s.api("GET", "/app/v1/login", query)[1]["code"], 200)
        code = s.command(cmd="webapi.login_code")["code"]
        query["code"] = code
        self.assertEqual(s.api("GET", "/app/v1/login", query)[1]["code"], 200)
        self.assertNotEqual(s.api("GET", "/app/v1/login", query)[1]["code"], 200, "used once")

    def test_wrong_method_is_405(self):
        for method, path in (("POST", "/app/v1/config/init"), ("GET", "/app/v1/login/logout"),
                             ("DELETE", "/app/v1/game_library/app")):
            status, reply = self.server.api(method, path)
            self.assertEqual((status, reply["code"]), (405, 405), path)

    def test_hide_then_show_and_brief_list(self):
        s = self.server
        s.sign_in()
        s.api("POST", "/app/v1/game_library/hidden_app", body={"app_id": "12", "is_hidden": "1"})
        self.assertEqual(s.api("GET", "/app/v1/game_library/hidden_app/list")[1]["data"],
                         [{"app_id": 12}])
        briefs = s.api("GET", "/app/v1/game_library/app/brief_list",
                       {"force": "0", "focus_app_id": "0"})[1]["data"]
        self.assertEqual(briefs[0]["app_id"], 12)
        self.assertEqual(briefs[0]["is_hidden"], 1)
        s.api("POST", "/app/v1/game_library/hidden_app", body={"app_id": "12", "is_hidden": "0"})
        self.assertEqual(s.api("GET", "/app/v1/game_library/hidden_app/list")[1]["data"], [])

    def test_download_information_describes_served_bytes(self):
        s = self.server
        info = s.api("GET", "/app/v1/file_distribution/download_app",
                     {"app_id": "12", "version": "1"})[1]["data"]
        self.assertEqual(info["main_content"]["version_code"], "2.1.0")
        files = info["main_content"]["files"] + info["protection_files_v2"]
        self.assertEqual(info["main_content"]["size"],
                         sum(f["size"] for f in info["main_content"]["files"]))
        for entry in files:
            url = urllib.parse.urlsplit(entry["url"])
            status, _, data = s.call("GET", url.path)
            self.assertEqual(status, 200, entry["path"])
            self.assertEqual(len(data), entry["size"])
            self.assertEqual(hashlib.md5(data).hexdigest(), entry["md5"])
            self.assertEqual(xxhash.xxh64(data).hexdigest(), entry["xxh"])

    def test_update_difference_names_changed_added_and_dropped_files(self):
        diff = self.server.api("GET", "/app/v1/file_distribution/main_content_difference",
                               {"app_id": "12", "origin_version_code": "2.0.0",
                                "target_version_code": "2.1.0"})[1]["data"]
        ops = {f["path"]: f["op"] for f in diff["main_content"]["files"]}
        self.assertEqual(ops, {"bin/SampleQuest": 0, "data/world.pak": 0, "data/festival.pak": 0,
                               "old/legacy.pak": 3})

    def test_qrcode_goes_through_its_statuses_and_expires(self):
        s = self.server
        created = s.api("GET", "/tolv/api/qrcode/create_login", {"game_id": "g"})[1]
        self.assertEqual(created["code"], 200)
        query = {"game_id": "g", "uuid": created["uuid"], "cv": "c0.0.0"}
        self.assertEqual(s.api("GET", "/tolv/api/qrcode/query", query)[1]["qrcode"]["status"], 0)
        s.command(cmd="webapi.qrcode", uuid=created["uuid"], action="scan")
        self.assertEqual(s.api("GET", "/tolv/api/qrcode/query", query)[1]["qrcode"]["status"], 1)
        code = s.command(cmd="webapi.qrcode", uuid=created["uuid"], action="confirm")["code"]
        reply = s.api("GET", "/tolv/api/qrcode/query", query)[1]
        self.assertEqual((reply["qrcode"]["status"], reply["login_info"]["code"]), (2, code))
        s.sign_in()
        ticket = s.api("GET", "/app/v1/third_party_account/ticket",
                       {"app_id": "12", "code": code, "device_id": ""})[1]
        self.assertTrue(ticket["data"]["ticket"])
        s.command(cmd="webapi.qrcode", uuid=created["uuid"], action="expire")
        self.assertEqual(s.api("GET", "/tolv/api/qrcode/query", query)[1]["code"], 1345)

    def test_network_probe_configurations_are_per_game(self):
        s = self.server
        path = "/app/v1/network_probe/config"
        full = s.api("GET", path, {"app_id": "12"})[1]["data"]
        keys = [item["step_key"] for item in full["config"]]
        self.assertEqual(keys, ["check_gateway_dns", "check_system_hosts", "check_system_ports",
                                "check_proxy_settings", "check_system_ports"])
        gateway = full["config"][0]
        self.assertTrue(gateway["is_multi_steps"])
        self.assertEqual([step["step_key"] for step in gateway["sub_steps"]],
                         ["check_connection", "check_dns"])
        self.assertEqual(full["config"][2]["guide"]["url"], "", "one guide without address")
        self.assertEqual(len(full["config"][1]["step_data"]), 2)
        self.assertIn("%1", full["config"][1]["fail_tip"])
        # Every guide page and the probe file are served.
        guides = [item["guide"]["url"] for item in full["config"]]
        guides += [step["guide"]["url"] for step in gateway["sub_steps"]]
        for address in [url for url in guides if url] + [full["cdn_probe_url"]]:
            with self.subTest(address):
                self.assertEqual(s.call("GET", urllib.parse.urlsplit(address).path)[0], 200)
        for game in ("201", "205"):
            with self.subTest(game):
                self.assertEqual(s.api("GET", path, {"app_id": game})[1]["data"],
                                 {"config": [], "cdn_probe_url": ""})
        self.assertEqual(s.api("GET", path, {"app_id": "0"})[0], 400)
        # Game 13 names a local file as guide and probe, which the client must not open.
        local = s.api("GET", path, {"app_id": "13"})[1]["data"]
        self.assertEqual(local["cdn_probe_url"], "file:///etc/passwd")
        self.assertEqual(local["config"][0]["guide"]["url"], "file:///etc/passwd")

    def test_free_gain_and_trial_codes(self):
        s = self.server
        s.sign_in()
        gain = "/app/v1/game_store/app_content_goods/free_gain"
        trial = "/app/v1/game_store/app_content_goods/free_trial"
        first = s.api("POST", gain, body={"app_content_goods_id": "2051"})[1]
        self.assertEqual((first["code"], first["data"]["is_new_gain"]), (200, True))
        self.assertEqual(s.api("POST", gain, body={"app_id": "205"})[1]["code"], 4002)
        self.assertEqual(s.api("POST", gain, body={"app_content_goods_id": "1251"})[1]["code"], 5001)
        self.assertEqual(s.api("POST", trial, body={"app_content_goods_id": "2051"})[1]["code"], 200)
        self.assertEqual(s.api("POST", trial, body={"app_content_goods_id": "2051"})[1]["code"], 4002)
        self.assertEqual(s.api("POST", trial, body={"app_content_goods_id": "1251"})[1]["code"], 5003)

    def test_analytics_upload_and_name_service_check_their_credentials(self):
        s = self.server
        status, _ = s.api("POST", "/sdk/project_config", headers={"X-Auth-Token": "wrong"})
        self.assertEqual(status, 403)
        config = s.api("POST", "/sdk/project_config", headers={"X-Auth-Token": APP_KEY})[1]["data"]
        event = urllib.parse.urlsplit(config["telvane_url"]).path
        good = {"X-Auth-User": config["telvane_auth_user"],
                "X-Auth-Token": config["telvane_auth_token"],
                "X-Content-Type": "application/json"}
        self.assertEqual(s.api("POST", event, body={"e": 1}, headers=good)[1]["code"], 200)
        self.assertEqual(s.call("POST", event, body={"e": 1})[0], 401)
        no_type = {k: v for k, v in good.items() if k != "X-Content-Type"}
        self.assertEqual(s.call("POST", event, body={"e": 2}, headers=no_type)[0], 401)
        self.assertEqual(s.api("GET", event + "/recorded")[1]["data"]["events"], [{"e": 1}])
        self.assertEqual(s.api("GET", event + "/recorded")[1]["data"]["events"], [])

        self.assertEqual(s.call("POST", "/", body=b"log", headers={"Authorization": "x"})[0], 401)
        s.sign_in()
        token = s.api("GET", "/app/v1/token/fp/gen", {"file_type": "2"})[1]["data"]["token"]
        status, headers, body = s.call("POST", "/", body=b"log bytes",
                                       headers={"Authorization": token})
        self.assertEqual(status, 200)
        self.assertTrue(headers["X-Quib-Signature"])
        self.assertEqual(json.loads(body)["size"], 9)

        status, _, body = s.call("GET", "/jsonify/", headers={"X-AUTH-PROJECT": "w89",
                                                             "X-AUTH-TOKEN": "token." + NS_TOKEN})
        self.assertEqual((status, json.loads(body)["res"]), (200, "correct"))
        self.assertEqual(s.call("GET", "/jsonify/", headers={"X-AUTH-PROJECT": "w89"})[0], 403)

    def test_packages_are_served_in_ranges(self):
        s = self.server
        made = s.command(cmd="webapi.package", name="p.zip",
                         entries=[{"path": "a.txt", "text": "x" * 5000}, {"path": "../up", "text": "y"}])
        status, _, whole = s.call("GET", made["path"])
        self.assertEqual((status, len(whole)), (200, made["size"]))
        self.assertEqual(hashlib.md5(whole).hexdigest(), made["md5"])
        status, headers, part = s.call("GET", made["path"], headers={"Range": "bytes=10-19"})
        self.assertEqual((status, part), (206, whole[10:20]))
        self.assertEqual(headers["Content-Range"], "bytes 10-19/{}".format(len(whole)))
        self.assertEqual(s.call("GET", made["path"], headers={"Range": "bytes=999999-"})[0], 416)
        broken = s.command(cmd="webapi.package", name="b.zip", broken=True,
                           entries=[{"path": "a.txt", "text": "z" * 5000}])
        self.assertLess(broken["size"], made["size"])
        for package in (made, broken):
            status, _, signature = s.call("GET", package["path"] + ".sig")
            self.assertEqual((status, len(signature)), (200, 64))
            update_key(s).verify(signature, s.call("GET", package["path"])[2])
        hollin = s.command(cmd="webapi.hollin", name="list.ini", text="[list]")
        self.assertEqual(s.call("GET", hollin["path"])[2], b"[list]")
        self.assertEqual(s.call("GET", "/hollin/none.ini")[0], 404)

    def test_driftwing_list_only_on_plain_http(self):
        s = self.server
        status, _, body = s.call("GET", "/server5.ini", plain=True)
        self.assertEqual(status, 200)
        self.assertIn("服务器", body.decode("gbk"))
        self.assertEqual(s.call("GET", "/server5.ini")[0], 404)
        self.assertEqual(s.call("GET", "/app/v1/config/init", plain=True)[0], 404)

    def test_plain_http_serves_only_the_driftwing_list_and_the_downloaders_dev_service(self):
        s = self.server
        cases = [
            ("Driftwing list", "/server5.ini", True, False),
            ("distribution service", "/app/v1/file_distribution_v2/manifest_url"
             "?app_content_id=1&target_version=A", True, True),
            ("byte source", "/__devserver/bytes?size=4", True, True),
            ("web API", "/app/v1/config/init", False, True),
            ("HTTP-DNS lists", "/hdserver", False, True),
            ("HTTP-DNS query", "/v2/?domain=a.test", False, True),
            ("name-service tool", "/jsonify/", False, True),
            ("sample image", "/static/12/icon.png", False, True),
            ("title file", "/pl/" + TITLE_FILES[0], False, True),
        ]
        for name, path, plain, secure in cases:
            with self.subTest(name):
                self.assertEqual(s.call("GET", path, plain=True)[0] != 404, plain)
                self.assertEqual(s.call("GET", path)[0] != 404, secure)

    def test_every_static_address_of_the_catalogue_is_served(self):
        s = self.server
        addresses = set()
        for folder in (CATALOGUE, os.path.join(CATALOGUE, "titles")):
            for name in os.listdir(folder):
                if os.path.isdir(os.path.join(folder, name)):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    addresses.update(re.findall(r"(/static/[^\"'\s]*)", f.read()))
        served = {a for a in addresses
                  if not a.endswith((".tar.xz", "/")) and not a.startswith("/static/missing/")}
        self.assertGreater(len(served), 50)
        for address in sorted(served):
            with self.subTest(address):
                status, headers, body = s.call("GET", address)
                self.assertEqual(status, 200)
                self.assertGreater(len(body), 0)
                kind = address.rsplit(".", 1)[-1]
                if kind == "png":
                    width, height = check_png(self, body)
                    self.assertGreater(width * height, 0)
                    self.assertEqual(headers["Content-Type"], "image/png")
                elif kind == "html":
                    self.assertTrue(body.startswith(b"<!DOCTYPE html>"))
                elif kind == "json":
                    self.assertIsInstance(json.loads(strip_comments(body)), dict)
        named_missing = sorted(a for a in addresses if a.startswith("/static/missing/"))
        self.assertTrue(named_missing)
        for missing in ["/static/nothing.png", "/static/client/ZorvaGamesInstaller-1.18.40.14.tar.xz",
                        "/static/../catalogue/games.json"] + named_missing:
            with self.subTest(missing):
                self.assertEqual(s.call("GET", missing)[0], 404)

    def test_sample_images_and_video_are_whole(self):
        s = self.server
        _, _, icon = s.call("GET", "/static/12/icon.png")
        self.assertEqual(check_png(self, icon), (128, 128))
        _, _, main = s.call("GET", "/static/12/main.png")
        self.assertEqual(check_png(self, main), (960, 540))
        self.assertNotEqual(icon, s.call("GET", "/static/201/icon.png")[2])

        status, headers, video = s.call("GET", "/static/act/main.mp4")
        self.assertEqual(status, 200)
        self.assertEqual(headers["Content-Type"], "video/mp4")
        atoms = top_level_atoms(video)
        self.assertEqual([kind for kind, _ in atoms], [b"ftyp", b"moov", b"mdat"])
        self.assertEqual(len(atoms[2][1]), 128 * 72 * 3 * 12)  # twelve RGB frames of 128x72
        moov = atoms[1][1]
        self.assertIn(b"raw ", moov)
        offset = struct.unpack(">I", moov[moov.index(b"stco") + 12:][:4])[0]
        self.assertEqual(video[offset:offset + 16], atoms[2][1][:16])

    def test_game_backgrounds_are_dark_enough_for_the_pages_light_texts(self):
        # The highlight cyan #1AE8DB needs a background of relative luminance 0.1 or less for
        # 4.5:1; the brightest channel of 88 keeps every colour below that.
        s = self.server
        for path in ["/static/42/background-42.png", "/static/clips/intro.mp4"]:
            with self.subTest(path):
                status, _, body = s.call("GET", path)
                self.assertEqual(status, 200)
                if path.endswith(".png"):
                    check_png(self, body)
                    pixels = zlib.decompress(png_data(body))
                else:
                    pixels = top_level_atoms(body)[2][1]
                self.assertLessEqual(max(pixels), 88)
        _, _, main = s.call("GET", "/static/12/main.png")
        self.assertGreater(max(zlib.decompress(png_data(main))), 88)  # other pictures stay bright

    def test_title_files_are_in_their_formats(self):
        s = self.server
        for name in TITLE_FILES[:2]:
            with self.subTest(name):
                status, _, body = s.call("GET", "/pl/" + name)
                self.assertEqual(status, 200)
                lines = body.decode().split("\r\n")
                self.assertEqual(lines[-1], "")
                self.assertGreater(len(lines), 2)
                for line in lines[:-1]:
                    self.assertRegex(line, r"^[\w/.]+\|[0-9a-f]{32}\|[0-9]+$")
        status, _, body = s.call("GET", "/pl/" + TITLE_FILES[2])
        engine = json.loads(body)
        self.assertIsInstance(engine["engine_version"], int)
        self.assertTrue(engine["files"])
        status, _, body = s.call("GET", "/pl/t559_launcher_config.txt")
        packages = json.loads(body)["fenbao"]
        self.assertTrue(packages["core"] and packages["extend"])
        self.assertEqual(packages["core"][0], "pkg")
        self.assertEqual(set(packages["names"]), set(packages["core"] + packages["extend"]))
        self.assertEqual(s.call("GET", "/pl/unknown.txt")[0], 404)

    def test_messages_counts_fall_when_read(self):
        s = self.server
        s.sign_in()
        before = s.api("GET", "/app/v1/message_box/unread")[1]["data"]
        after = s.api("POST", "/app/v1/message_box/message/mark_read", body={"msg_id": 101})[1]
        self.assertEqual(after["data"]["unread_data"]["count"], before["count"] - 1)
        reservations = s.api("GET", "/app/v1/message_box/messages",
                             {"page_index": 1, "page_size": 10, "page_view": 4, "status": 1})
        self.assertEqual([n["id"] for n in reservations[1]["data"]["msg_list"]], [403, 402, 401, 104], "newest first")

    def test_a_sent_message_is_the_newest_unread_pop_up_of_the_push_view(self):
        s = self.server
        s.sign_in()
        before = s.api("GET", "/app/v1/message_box/unread")[1]["data"]
        sent = s.command(cmd="webapi.notify", title="Road notice", abstract="Just sent")["id"]
        counts = s.api("GET", "/app/v1/message_box/unread")[1]["data"]
        self.assertEqual(counts["count"], before["count"] + 1)
        views = {c["page_view"]: c["count"] for c in counts["unread_cnt"]}
        self.assertEqual(views[1], {c["page_view"]: c["count"] for c in before["unread_cnt"]}[1] + 1)
        newest = s.api("GET", "/app/v1/message_box/messages", {"page_index": 1, "page_size": 1})
        note = newest[1]["data"]["msg_list"][0]
        self.assertEqual((note["id"], note["status"], note["need_pop_up"], note["show_scene"]),
                         (sent, 1, 1, [1, 2]))
        self.assertEqual((note["msg_data"]["msg_title"], note["msg_data"]["msg_abstract"]),
                         ("Road notice", "Just sent"))
        # Shown and read, as for the catalogue's messages; the next one is newer still.
        s.api("POST", "/app/v1/message_box/message/mark_pop_up", body={"msg_ids": json.dumps([sent])})
        s.api("POST", "/app/v1/message_box/message/mark_read", body={"msg_id": sent})
        note = s.api("GET", "/app/v1/message_box/messages",
                     {"page_index": 1, "page_size": 1})[1]["data"]["msg_list"][0]
        self.assertEqual((note["status"], note["need_pop_up"]), (2, 0))
        self.assertEqual(s.command(cmd="webapi.notify", title="Second")["id"], sent + 1)

    def test_reservation_messages_are_listed_by_page_view_only(self):
        s = self.server
        s.sign_in()
        counts = s.api("GET", "/app/v1/message_box/unread")[1]["data"]["unread_cnt"]
        self.assertEqual({c["page_view"]: c["count"] for c in counts}[4], 4)
        listed = s.api("GET", "/app/v1/message_box/messages", {"page_index": 1, "page_size": 50})
        ids = [n["id"] for n in listed[1]["data"]["msg_list"]]
        self.assertTrue(ids)
        self.assertFalse({401, 402, 403} & set(ids))
        marked = s.api("POST", "/app/v1/message_box/message/mark_read", body={"msg_id": 402})[1]
        self.assertEqual(marked["code"], 200)
        games = {}
        for n in s.api("GET", "/app/v1/message_box/messages",
                       {"page_index": 1, "page_size": 10, "page_view": 4, "status": 1})[1]["data"]["msg_list"]:
            games.setdefault(n["extra_data"]["view_game_app_id"], []).append(n["id"])
        self.assertEqual(games, {205: [401, 104], 206: [403]})

    def test_push_rules_cover_every_rule_type(self):
        s = self.server
        rules = s.api("GET", "/app/v1/client_push/rules")[1]["data"]["rules"]
        self.assertEqual(sorted({r["rule_type"] for r in rules}), [1, 2, 3, 4, 5])


    def test_message_box_pages_run_newest_first_with_addresses_of_this_listener(self):
        s = self.server
        s.sign_in()
        first = s.api("GET", "/app/v1/message_box/messages", {"page_index": 1, "page_size": 10})[1]
        second = s.api("GET", "/app/v1/message_box/messages", {"page_index": 2, "page_size": 10})[1]
        ids = [n["id"] for n in first["data"]["msg_list"] + second["data"]["msg_list"]]
        self.assertEqual(ids, sorted(ids, reverse=True))
        self.assertEqual(len(set(ids)), 20)
        here = "https://localhost:{}/".format(s.ready["ports"]["https"])
        for note in first["data"]["msg_list"]:
            for key in ("msg_side_img", "msg_link"):
                address = note["msg_data"][key]
                with self.subTest(id=note["id"], key=key):
                    self.assertNotIn("18443", address)
                    if "/static/" in address:
                        self.assertTrue(address.startswith(here), address)

    def test_the_remembered_account_icon_is_served_by_the_listener_asked(self):
        s = self.server
        s.sign_in()
        account = s.api("GET", "/app/v1/third_party_account", {"app_id": 12})[1]["data"]
        icon = account["login_type_icon"]
        here = "https://localhost:{}".format(s.ready["ports"]["https"])
        self.assertTrue(icon.startswith(here + "/static/"), icon)
        status, headers, body = s.call("GET", icon[len(here):])
        self.assertEqual((status, headers["Content-Type"]), (200, "image/png"))
        self.assertEqual(s.api("GET", "/app/v1/third_party_account", {"app_id": 13})[1]["data"], {})

    def test_the_game_library_names_the_listener_asked_for_its_images(self):
        s = self.server
        here = "https://localhost:{}/".format(s.ready["ports"]["https"])
        entry = s.api("GET", "/app/v1/game_library/app", {"app_id": "42"})[1]["data"]
        briefs = s.api("GET", "/app/v1/game_library/app/brief_list",
                       {"force": "0", "focus_app_id": "0"})[1]["data"]
        for name, reply in (("app", entry), ("brief_list", briefs)):
            text = json.dumps(reply)
            with self.subTest(name):
                self.assertNotIn("18443", text)
                self.assertIn(here + "static/", text)
        status, headers, _ = s.call("GET", "/" + entry["icon"][len(here):])
        self.assertEqual((status, headers["Content-Type"]), (200, "image/png"))

    def test_the_catalogue_covers_the_notification_views(self):
        notes = [n for n in self.server_catalogue()["notifications"] if n["page_view"] == 1]
        self.assertGreaterEqual(len(notes), 25)
        scenes = {tuple(n["show_scene"]) for n in notes}
        self.assertTrue({(1,), (2,), (1, 2)} <= scenes)
        relates = {n["relate_type"] for n in notes}
        self.assertTrue({5, 6} <= relates and relates - {5, 6})
        links = [n["msg_data"]["msg_link"] for n in notes]
        for scheme in ("https:", "file:"):
            self.assertTrue(any(link.startswith(scheme) for link in links), scheme)
        self.assertTrue(any(n["msg_data"]["msg_tag"] for n in notes))
        abstracts = [n["msg_data"]["msg_abstract"] for n in notes]
        self.assertIn("", abstracts)
        self.assertTrue(any(len(a) > 200 for a in abstracts))
        pictures = [n["msg_data"]["msg_side_img"] for n in notes]
        self.assertTrue(any("/static/missing/" in p for p in pictures))
        self.assertTrue(any("/static/msg/" in p for p in pictures))
        self.assertEqual({n["need_pop_up"] for n in notes}, {0, 1})

    def test_the_messages_read_in_the_language_the_client_shows(self):
        """The client shows server texts as sent, and it shows Simplified Chinese: each text a
        player reads in the message box, a reservation or a pushed pop-up holds Han characters
        (game names stay as they are)."""
        messages = self.server_catalogue()
        for kind in ("notifications", "reservations", "push_rules"):
            for message in messages[kind]:
                for field in ("msg_title", "msg_abstract", "msg_text"):
                    text = message["msg_data"][field]
                    with self.subTest(kind=kind, id=message["id"], field=field):
                        self.assertTrue(text == "" or re.search(r"[\u4e00-\u9fff]", text), text)

    @staticmethod
    def server_catalogue():
        with open(os.path.join(CATALOGUE, "messages.json"), encoding="utf-8") as f:
            return json.load(f)


class InstallCatalogueTest(ServerTestCase):
    """Games 209 and 84 and tool app 208: install scripts, update actions, folders, and program
    files whose bytes are the stand-in's the server was started with."""
    STAND_IN = b"\x7fELF program stand-in\n" * 64

    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory()
        path = os.path.join(cls._tmp.name, "posthook")
        with open(path, "wb") as f:
            f.write(cls.STAND_IN)
        cls.server = Server(cls._tmp.name, sources={"posthook": path})

    def info(self, route, app_id, version=None):
        query = {"app_id": str(app_id), "version": "1"}
        if version:
            query["target_version_code"] = version
        reply = self.server.api("GET", "/app/v1/file_distribution/" + route, query)[1]
        self.assertEqual(reply["code"], 200, (route, app_id, version))
        return reply["data"]

    def served(self, entry):
        status, _, data = self.server.call("GET", urllib.parse.urlsplit(entry["url"]).path)
        self.assertEqual(status, 200, entry["path"])
        self.assertEqual((len(data), hashlib.md5(data).hexdigest(), xxhash.xxh64(data).hexdigest()),
                         (entry["size"], entry["md5"], entry["xxh"]), entry["path"])
        return data

    def test_programs_are_the_stand_in_with_their_scripts_beside(self):
        rows = [
            ("download_app", 209, "1.0.0", ["bin/frontier", "redist/install", "uninstall/unins000"]),
            ("download_app", 209, "1.1.0", ["bin/frontier", "redist/install", "redist/patch_setup",
                                            "uninstall/unins000"]),
            ("download_app", 84, None, ["zorva/dx/DXSETUP", "zorva/VC_redist.x64"]),
            ("download_tool_app", 208, None, ["bin/toolbox"]),
        ]
        for route, app_id, version, programs in rows:
            with self.subTest(app=app_id, version=version):
                files = self.info(route, app_id, version)["main_content"]["files"]
                data = {entry["path"]: self.served(entry) for entry in files}
                self.assertEqual([p for p in data if data[p] == self.STAND_IN], programs)
                for program in programs:
                    self.assertTrue(data[program + ".script"].startswith(b"record\n"), program)
        self.assertEqual(self.info("download_tool_app", 208)["main_content"]["files"][0]["path"],
                         "bin/toolbox")

    def test_209_install_script_folders_and_its_second_version(self):
        first = self.info("download_app", 209, "1.0.0")["main_content"]
        self.assertEqual(first["download_mode"], 2)
        self.assertEqual([d["op"] for d in first["directories"]], [1, 3])
        script = first["install_script"]
        self.assertTrue(script["is_required"])
        self.assertTrue(script["registry"][0]["folder"].startswith("HKEY_CURRENT_USER\\"))
        self.assertEqual([k["name"] for k in script["registry"][0]["keys"]].count("install"), 1)
        self.assertEqual([(p["name"], p["process"]) for p in script["run_process"]],
                         [("install", "redist/install")])
        self.assertEqual([(p["name"], p["process"]) for p in script["run_process_on_uninstall"]],
                         [("uninstall", "uninstall/unins000")])
        self.assertEqual([w["type"] for w in script["write_local_file"]], [1])
        self.assertEqual(script["update_actions"], [])
        protected = self.info("download_app", 209, "1.0.0")["protection_files_v2"]
        self.assertEqual([p["path"] for p in protected], ["bin/frontier"])

        actions = [{"path": "/redist/patch_setup", "type": 2, "scene": 2, "admin_required": 1},
                   {"path": "/Binaries/old", "type": 1, "scene": 2, "admin_required": 0}]
        second = self.info("download_app", 209, "1.1.0")["main_content"]
        self.assertEqual(second["install_script"]["update_actions"], actions)
        self.assertEqual(second["install_script"]["run_process"], script["run_process"])
        diff = self.server.api("GET", "/app/v1/file_distribution/main_content_difference",
                               {"app_id": "209", "origin_version_code": "1.0.0",
                                "target_version_code": "1.1.0"})[1]["data"]
        self.assertEqual(diff["main_content"]["install_script"]["update_actions"], actions)
        ops = {f["path"]: f["op"] for f in diff["main_content"]["files"]}
        self.assertEqual(ops, {"data/festival.pak": 0, "redist/patch_setup": 0,
                               "redist/patch_setup.script": 0, "data/legacy.pak": 3})
        builds = self.server.api("GET", "/app/v1/file_distribution/latest_build",
                                 {"app_ids": "[209]"})[1]["data"]["apps"]
        self.assertEqual((builds[0]["version_code"], builds[0]["update_actions"]), ("1.1.0", actions))

    def test_a_published_version_is_the_latest_build_until_the_reset(self):
        def latest():
            builds = self.server.api("GET", "/app/v1/file_distribution/latest_build",
                                     {"app_ids": "[210]"})[1]["data"]["apps"]
            diff = self.server.api("GET", "/app/v1/file_distribution/main_content_difference",
                                   {"app_id": "210", "origin_version_code": "1.0.0"})[1]["data"]
            return builds[0]["version_code"], diff["main_content"]["version_code"]

        self.assertEqual(latest(), ("1.0.0", "1.0.0"))
        self.server.command(cmd="webapi.publish", app_id=210, version="1.1.0")
        self.assertEqual(latest(), ("1.1.0", "1.1.0"))
        self.assertEqual(self.info("download_app", 210)["main_content"]["version_code"], "1.1.0")
        self.server.command(cmd="webapi.reset")
        self.assertEqual(latest(), ("1.0.0", "1.0.0"))

    def test_entries_of_209_and_84(self):
        entry = self.server.api("GET", "/app/v1/game_library/app", {"app_id": "209"})[1]["data"]
        self.assertEqual((entry["display_name"][0], entry["developer"][0]), ("Ü", "Ü"))
        self.assertTrue(entry["install_script"]["is_required"])
        self.assertEqual(entry["extend_data"]["local_ipc_setting_path"], "bin")
        self.assertEqual(entry["game_appchannel"], "frontier_sub")
        status, _, icon = self.server.call("GET", urllib.parse.urlsplit(entry["app_build_pkg_icon"]).path)
        self.assertEqual(status, 200)
        check_png(self, icon)
        entry = self.server.api("GET", "/app/v1/game_library/app", {"app_id": "84"})[1]["data"]
        self.assertFalse(entry["install_script"]["is_required"])
        self.assertNotEqual(self.info("download_app", 84)["main_content"]["download_mode"], 2)

    def test_generated_209_is_the_catalogues_content(self):
        generated = self.server.command(cmd="content.generate", name="game209")
        for version in ("1.0.0", "1.1.0"):
            with self.subTest(version=version):
                record = generated["table"]["contents"]["20901"][version]
                status, _, body = self.server.call(
                    "GET", urllib.parse.urlsplit(record["manifest_url"]).path, plain=True)
                self.assertEqual(status, 200)
                manifest = {f["name"]: f["md5"] for f in json.loads(body)["files"] if not f["dir"]}
                files = self.info("download_app", 209, version)["main_content"]["files"]
                self.assertEqual(manifest, {f["path"]: f["md5"] for f in files})
                tree = os.path.join(generated["report"]["20901"][version]["tree"], "redist", "install")
                with open(tree, "rb") as f:
                    self.assertEqual(f.read(), self.STAND_IN)

    def test_a_source_the_server_was_not_given_is_served_empty(self):
        sys.path.insert(0, os.path.join(HERE, ".."))
        from roles.webapi.catalogue import Catalogue
        files = Catalogue(sources={}).version_files(208, "1.0.0")
        self.assertEqual([(f.path, f.data) for f in files],
                         [("bin/toolbox", b""), ("bin/toolbox.script", b"record\n")])




class UpdatePackageTest(unittest.TestCase):
    """The installer stand-in published as the signed update package of the forced-update
    record."""

    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self._tmp.cleanup)
        self.installer = os.path.join(self._tmp.name, "posthook")
        with open(self.installer, "wb") as f:
            f.write(b"#!/bin/sh\nexit 0\n")

    def start(self, *extra):
        server = Server(self._tmp.name, {"posthook": self.installer}, extra)
        self.addCleanup(server.stop)
        return server

    def windows_record(self, server):
        _, reply = server.api("GET", "/app/v1/config/init")
        return reply["data"]["version"]["windows"]

    def test_the_record_names_the_signed_stand_in(self):
        s = self.start()
        record = self.windows_record(s)
        self.assertEqual(record["file_name"], "ZorvaGamesSetup-1.18.41.0")
        path = urllib.parse.urlsplit(record["upgrade_url"]).path
        self.assertEqual(path, "/packages/ZorvaGamesSetup-1.18.41.0")
        status, _, data = s.call("GET", path)
        self.assertEqual((status, data), (200, b"#!/bin/sh\nexit 0\n"))
        self.assertEqual((record["size"], record["package_md5"]),
                         (len(data), hashlib.md5(data).hexdigest()))
        update_key(s).verify(s.call("GET", path + ".sig")[2], data)
        # Without the option the client is not asked to update.
        self.assertEqual(record["upgrade_required_if_le"], "1.0.0.0")

    def test_the_option_makes_it_a_forced_update_above_the_clients_version(self):
        record = self.windows_record(self.start("--offer-update"))
        self.assertEqual((record["latest"], record["upgrade_required_if_le"]),
                         ("1.18.41.0", "1.18.40.15"))

    def test_the_command_switches_the_offer_for_the_next_start_up_checks(self):
        s = self.start()
        for offer, required in ((True, "1.18.40.15"), (False, "1.0.0.0")):
            s.command(cmd="webapi.offer_update", offer=offer)
            self.assertEqual(self.windows_record(s)["upgrade_required_if_le"], required)

    def test_the_key_pair_is_kept_across_starts(self):
        first = self.start()
        with open(first.ready["updateKey"]) as f:
            key = f.read()
        first.stop()
        self.assertEqual(os.stat(os.path.join(self._tmp.name, "state", "update-key.pem")).st_mode
                         & 0o777, 0o600)
        with open(self.start().ready["updateKey"]) as f:
            self.assertEqual(f.read(), key)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""The account-and-payment service role: its decryption against `openssl enc`, the checks and
codes of its routes, held status polls, and the client platform's QR-code sign-in."""

import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

from roles.tolv import aes_ecb_decrypt  # noqa: E402
from test_webapi import Server, check_png  # noqa: E402

SETTINGS = os.path.join(HERE, "..", "..", "..", "share", "environments.json")
GAME = "12"
JF_GAME = "jf_sample_12"
UDID = "udid-test-1"
DESCRIPTION = {"mac": "00:11:22:33:44:55", "unique_id": "machine-1", "brand": "Microsoft",
               "device_name": "testbox", "device_type": "Computer", "device_model": "pc_mode",
               "resolution": "1920*1080", "system_name": "windows", "system_version": "6.1.0"}


def setting(key):
    with open(SETTINGS, encoding="utf-8") as f:
        return json.load(f)["settings"][key]


def openssl_encrypt(key_hex, data, pad=True):
    """The hexadecimal AES-ECB ciphertext of `data` as `openssl enc` makes it."""
    bits = len(key_hex) * 4
    command = ["openssl", "enc", "-aes-{}-ecb".format(bits), "-K", key_hex, "-nosalt"]
    if not pad:
        command.append("-nopad")
    return subprocess.run(command, input=data, capture_output=True, check=True).stdout.hex()


def block(key_hex, value):
    """A "params" block as the library makes it: compact JSON, a line feed, encrypted."""
    text = json.dumps(value, separators=(",", ":"), sort_keys=True) + "\n"
    return openssl_encrypt(key_hex, text.encode())


class Library:
    """Requests shaped as the account library sends them."""

    def __init__(self, server, base="/tolv/"):
        self.server = server
        self.base = base

    @staticmethod
    def common(**changes):
        params = {"game_id": GAME, "gv": "0", "cv": "c4.17.2", "updater_cv": "c1.0.0",
                  "app_type": "games", "app_mode": "2", "app_channel": "official",
                  "arch": "win_x64", "sv": "6.1.0", "process_id": "4242", "jf_game_id": JF_GAME,
                  "mcount_transaction_id": "tx-1", "vsk_transaction_id": "", "transid": "",
                  "mcount_app_key": setting("tolv/mcount/appKey")}
        params.update(changes)
        return {k: v for k, v in params.items() if v is not None}

    def send(self, method, path, params=None, headers=None, common=None, query=""):
        """(status, reply) of one request; `common` changes the common parameters."""
        params = dict(self.common(**(common or {})), **(params or {}))
        form = urllib.parse.urlencode(params)
        target = self.base + path
        if query:
            target += "?" + query
        all_headers = {"Content-Type": "application/x-www-form-urlencoded"}
        all_headers.update(headers or {})
        all_headers = {k: v for k, v in all_headers.items() if v is not None}
        if method == "GET":
            target += ("&" if "?" in target else "?") + form
            body = None
        else:
            body = form.encode()
        status, _, data = self.server.call(method, target, body=body, headers=all_headers)
        return status, json.loads(data)

    def register_device(self):
        status, device = self.send("POST", "games/{}/devices".format(GAME),
                                   dict(DESCRIPTION, udid=UDID, init_pelv_device="0"))
        assert status == 201, device
        return device["device"]

    def login(self, device, username, password, otp_code=None):
        value = {"username": username, "password": hashlib.md5(password.encode()).hexdigest(),
                 "unique_id": DESCRIPTION["unique_id"]}
        if otp_code is not None:
            value["otp_code"] = otp_code
        un = base64.b64encode(username.encode()).decode()
        return self.send("POST", "games/{}/devices/{}/users".format(GAME, device["id"]),
                         {"params": block(device["key"], value), "opt_fields": "x", "un": un})

    def token_login(self, device, user):
        return self.send("GET", "games/{}/devices/{}/users/{}".format(GAME, device["id"], user["id"]),
                         {"token": user["token"], "opt_fields": "x", "realname_status": "1",
                          "verify_status": "1"})


class TolvRoleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory()
        cls.server = Server(cls._tmp.name)
        cls.library = Library(cls.server)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls._tmp.cleanup()

    def setUp(self):
        self.server.command(cmd="tolv.reset")

    def test_decryption_matches_openssl_vectors(self):
        cases = [("aes-128, 15 bytes", "000102030405060708090a0b0c0d0e0f", b"fifteen bytes!!"),
                 ("aes-128, 16 bytes", "2b7e151628aed2a6abf7158809cf4f3c", b"sixteen bytes..."),
                 ("aes-192, empty", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", b""),
                 ("aes-256, utf-8 text", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
                  '{"username":"玩家"}\n'.encode())]
        for name, key, plain in cases:
            with self.subTest(name):
                cipher = openssl_encrypt(key, plain)
                self.assertEqual(len(cipher) % 32, 0)
                self.assertEqual(aes_ecb_decrypt(key, cipher), plain)
        key = cases[0][1]
        for name, cipher in (("not whole blocks", openssl_encrypt(key, b"x")[:30]),
                             ("bad padding", openssl_encrypt(key, b"\0" * 16, pad=False)),
                             ("no digits", "")):
            with self.subTest(name), self.assertRaises(ValueError):
                aes_ecb_decrypt(key, cipher)

    def test_register_login_token_login_and_logout(self):
        lib = self.library
        device = lib.register_device()
        self.assertEqual(len(device["key"]), 32)
        status, reply = lib.login(device, "player@example.org", "player-one-pass")
        self.assertEqual((status, reply["code"]), (200, 200), reply)
        user = reply["user"]
        self.assertEqual(user["id"], "1001")
        self.assertEqual(lib.token_login(device, user)[1]["user"]["token"], user["token"])
        logout = lib.send("POST", "games/{}/devices/{}/users/{}/logout".format(
            GAME, device["id"], user["id"]), {"params": block(device["key"], {"token": user["token"]})})
        self.assertEqual(logout[0], 200, logout)
        self.assertEqual(lib.token_login(device, user), (401, {"code": 1306,
                                                              "reason": "登录已过期，请重新登录"}))

    def test_sign_in_refusals_come_from_the_accounts(self):
        lib = self.library
        device = lib.register_device()
        cases = [("wrong password", "player@example.org", "nope", None, 9009),
                 ("one-time code required", "alice@example.org", "alice-pass", None, 1412),
                 ("wrong one-time code", "alice@example.org", "alice-pass", "111111", 9009),
                 ("right one-time code", "alice@example.org", "alice-pass", "246810", 200),
                 ("locked", "bob@example.org", "bob-pass", None, 1304),
                 ("frozen", "carol@example.org", "carol-pass", None, 1343),
                 ("SMS only", "dave@example.org", "dave-pass", None, 1395)]
        for name, username, password, otp, code in cases:
            with self.subTest(name):
                self.assertEqual(lib.login(device, username, password, otp)[1]["code"], code)

    def test_block_and_un_are_checked(self):
        lib = self.library
        device = lib.register_device()
        path = "games/{}/devices/{}/users".format(GAME, device["id"])
        good = {"username": "player@example.org", "unique_id": "m",
                "password": hashlib.md5(b"player-one-pass").hexdigest()}
        un = {"un": base64.b64encode(b"player@example.org").decode()}
        cases = [("extra member", block(device["key"], dict(good, extra="1")), un, "", 9004),
                 ("member missing", block(device["key"], {"username": "player@example.org"}), un, "",
                  9004),
                 ("other key", block("00" * 16, good), un, "", 9004),
                 ("un of another name", block(device["key"], good),
                  {"un": base64.b64encode(b"alice@example.org").decode()}, "", 9005),
                 ("un in the query, not the form", block(device["key"], good), {},
                  urllib.parse.urlencode(un), 9005),
                 ("accepted", block(device["key"], good), un, "", 200)]
        for name, params, form_un, query, code in cases:
            with self.subTest(name):
                form = dict(form_un, params=params, opt_fields="x")
                reply = lib.send("POST", path, form, query=query)[1]
                self.assertEqual(reply["code"], code, reply)

    def test_common_parameters_and_routes_are_checked(self):
        lib = self.library
        device = lib.register_device()
        path = "games/{}/devices/{}/users/1001/info".format(GAME, device["id"])
        cases = [("no form content type", {"headers": {"Content-Type": None}}, 400, 9001),
                 ("other client version", {"common": {"cv": "c4.17.1"}}, 400, 9002),
                 ("game id differs from the path", {"common": {"game_id": "201"}}, 400, 9002),
                 ("process id not decimal", {"common": {"process_id": "12a"}}, 400, 9002),
                 ("transaction id missing", {"common": {"transid": None}}, 400, 9002),
                 ("app key differs", {"common": {"mcount_app_key": "x"}}, 400, 9002),
                 ("token not issued", {}, 401, 1306)]
        for name, changes, status, code in cases:
            with self.subTest(name):
                got = lib.send("GET", path, {"token": "tk-none", "opt_fields": "x"}, **changes)
                self.assertEqual((got[0], got[1]["code"]), (status, code), got)
        unknown_device = path.replace(device["id"], "dev-unknown")
        self.assertEqual(lib.send("GET", unknown_device, {"token": "t", "opt_fields": "x"})[1]["code"],
                         1311)
        self.assertEqual(lib.send("GET", "api/no/such/route")[0], 404)
        status, reply = lib.send("POST", "api/users/check_token")
        self.assertEqual((status, reply["code"]), (405, 405))

    def test_check_token_needs_the_billing_credential_and_ended_token_gives_1314(self):
        lib = self.library
        device = lib.register_device()
        user = lib.login(device, "player@example.org", "player-one-pass")[1]["user"]
        params = {"device_id": device["id"], "user_id": "1001", "token": user["token"],
                  "client_ip": "192.0.2.1"}
        for base, key in (("/tolv/", "tolv/billing/production"), ("/tolv_test/", "tolv/billing/test"),
                          ("/tolv_sandbox/", "tolv/billing/sandbox")):
            with self.subTest(base):
                other = Library(self.server, base)
                self.assertEqual(other.send("GET", "api/users/check_token", params,
                                            {"Authorization": setting(key)})[1]["code"], 200)
                self.assertEqual(other.send("GET", "api/users/check_token", params,
                                            {"Authorization": "jifei:wrong"})[0], 403)
        self.server.command(cmd="tolv.end_token", token=user["token"])
        self.assertEqual(lib.token_login(device, user)[1]["code"], 1314)

    def create_login_code(self, device):
        status, created = self.library.send("GET", "api/qrcode/create_login", {
            "device_id": device["id"], "qrcode_channel_type": "2", "is_remember": "2"})
        self.assertEqual(status, 200, created)
        return created["uuid"]

    def test_held_poll_is_released_by_a_state_change(self):
        lib = self.library
        device = lib.register_device()
        uuid = self.create_login_code(device)
        image = self.server.call("GET", "/tolv/api/qrcode/image?" + urllib.parse.urlencode(
            Library.common(uuid=uuid)), headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(image[1]["Content-Type"], "image/png")
        check_png(self, image[2])
        self.assertEqual(lib.send("GET", "api/qrcode/query", {"uuid": uuid})[1]["qrcode"]["status"], 0)
        answers = []
        poll = threading.Thread(target=lambda: answers.append(
            lib.send("GET", "api/qrcode/query", {"uuid": uuid, "curr_status": "0"})))
        poll.start()
        self.server.command(cmd="tolv.wait_held")
        self.server.command(cmd="tolv.qrcode", uuid=uuid, action="scan")
        poll.join(30)
        self.assertEqual(answers[0][1]["qrcode"], {"uuid": uuid, "status": 1})
        self.server.command(cmd="tolv.qrcode", uuid=uuid, action="expire")
        expired = lib.send("GET", "api/qrcode/query", {"uuid": uuid, "curr_status": "1"})
        self.assertEqual((expired[0], expired[1]["code"]), (400, 1345))

    def test_confirmed_code_is_exchanged_once_with_a_current_timestamp(self):
        lib = self.library
        device = lib.register_device()
        uuid = self.create_login_code(device)
        code = self.server.command(cmd="tolv.qrcode", uuid=uuid, action="confirm")["code"]
        info = lib.send("GET", "api/qrcode/query", {"uuid": uuid})[1]["login_info"]
        self.assertEqual(info["code"], code)

        def exchange(stamp, login_code=code):
            return lib.send("POST", "api/users/login/qrcode/exchange_token",
                            {"device_id": device["id"], "opt_fields": "x",
                             "encrypt_code": openssl_encrypt(device["key"], login_code.encode())},
                            {"X-Tolv-Timestamp": stamp})[1]

        now = int(time.time())
        self.assertEqual(exchange(str(now - 400))["code"], 9007)
        self.assertEqual(exchange("1e9")["code"], 9007)
        self.assertEqual(exchange(str(now), "qr-made-up")["code"], 9008)
        reply = exchange(str(now))
        self.assertEqual(reply["user"]["id"], "1001")
        display = json.loads(base64.b64decode(reply["user"]["client_data"]))["display_username"]
        self.assertEqual(display, "Player One")
        self.assertEqual(exchange(str(now))["code"], 9008, "a code is exchanged once")

    def test_qrcode_login_control_shapes_the_create_reply_and_the_exchange(self):
        lib = self.library
        device = lib.register_device()
        scanners = [{"name": "Velkyn 扫一扫", "icon": "", "url": "https://scan.example/app",
                     "template_type": "Velkyn"}]
        self.server.command(cmd="tolv.qrcode_login", query_interval=0, scanners=scanners,
                            scanner_download_guide_link="<a link::https://dl.example>下载</a>",
                            is_remember=False)
        status, created = lib.send("GET", "api/qrcode/create_login", {
            "device_id": device["id"], "qrcode_channel_type": "2", "is_remember": "2"})
        self.assertEqual(status, 200, created)
        self.assertEqual((created["query_interval"], created["qrcode_scanners"]), (0, scanners))
        self.assertEqual(created["scanner_guide_text"], "请使用手机扫码登录")
        self.assertEqual(created["scanner_download_guide_link"], "<a link::https://dl.example>下载</a>")
        self.assertNotIn("is_remember", created)
        code = self.server.command(cmd="tolv.qrcode", uuid=created["uuid"], action="confirm")["code"]
        reply = lib.send("POST", "api/users/login/qrcode/exchange_token",
                         {"device_id": device["id"], "opt_fields": "x",
                          "encrypt_code": openssl_encrypt(device["key"], code.encode())},
                         {"X-Tolv-Timestamp": str(int(time.time()))})[1]
        self.assertEqual(reply["ext_info"], {"is_remember": False})
        with self.assertRaises(Exception):
            self.server.command(cmd="tolv.qrcode_login", interval=3)
        self.server.command(cmd="tolv.reset")
        _, created = lib.send("GET", "api/qrcode/create_login", {
            "device_id": lib.register_device()["id"], "qrcode_channel_type": "2", "is_remember": "2"})
        self.assertEqual(created["query_interval"], 2)

    def test_ticket_control_makes_login_tickets_and_tickets_of_another_channel(self):
        lib = self.library
        device = lib.register_device()

        def exchange(ticket):
            return lib.send("POST", "api/users/login/qrcode/exchange_token",
                            {"device_id": device["id"], "opt_fields": "x",
                             "encrypt_code": openssl_encrypt(device["key"], ticket.encode())},
                            {"X-Tolv-Timestamp": str(int(time.time()))})[1]

        def ticket_login(ticket):
            return lib.send("POST", "api/users/login/ticket",
                            {"device_id": device["id"], "ticket": ticket, "opt_fields": "x",
                             "is_remember_account": "0"})[1]

        login = self.server.command(cmd="tolv.ticket")["ticket"]
        self.assertEqual(ticket_login(login)["user"]["id"], "1001")
        self.assertEqual(ticket_login(login)["code"], 9011, "a ticket signs in once")

        channel = self.server.command(cmd="tolv.ticket", channel="wegame")["ticket"]
        self.assertEqual(ticket_login(channel)["code"], 9011, "only the exchange takes it")
        reply = exchange(channel)
        self.assertEqual((reply["user"]["id"], reply["user"]["login_channel"]), ("1001", "wegame"))
        display = json.loads(base64.b64decode(reply["user"]["client_data"]))["display_username"]
        self.assertEqual(display, "Player One")
        self.assertEqual(exchange(channel)["code"], 9008, "a ticket is exchanged once")

        broken = self.server.command(cmd="tolv.ticket", channel="wegame",
                                     client_data="not base64!")["ticket"]
        self.assertEqual(exchange(broken)["user"]["client_data"], "not base64!")
        with self.assertRaises(Exception):
            self.server.command(cmd="tolv.ticket", user_id="no-such-user")

    def test_platform_sign_in_keeps_its_shape_and_its_ticket_signs_the_game_in(self):
        s = self.server
        created = s.api("GET", "/tolv/api/qrcode/create_login",
                        {"game_id": "zg", "qrcode_channel_type": "2", "is_remember": "2",
                         "cv": "c0.0.0", "dst_jf_game_id": JF_GAME, "app_channel": "b27_sdk_cn"})
        self.assertEqual((created[0], created[1]["code"], created[1]["query_interval"]), (200, 200, 2))
        uuid = created[1]["uuid"]
        query = {"game_id": "zg", "uuid": uuid, "cv": "c0.0.0"}
        self.assertEqual(s.api("GET", "/tolv/api/qrcode/query", query)[1]["qrcode"]["status"], 0)
        code = s.command(cmd="webapi.qrcode", uuid=uuid, action="confirm")["code"]
        confirmed = s.api("GET", "/tolv/api/qrcode/query", dict(query, curr_status="0"))[1]
        self.assertEqual((confirmed["code"], confirmed["qrcode"]["status"]), (200, 2))
        self.assertEqual(confirmed["login_info"]["code"], code)
        s.sign_in()
        ticket = s.api("GET", "/app/v1/third_party_account/ticket",
                       {"app_id": "12", "code": code, "device_id": ""})[1]
        s.sid = None
        device = self.library.register_device()
        exchanged = self.library.send("POST", "api/users/login/qrcode/exchange_token", {
            "device_id": device["id"], "opt_fields": "x",
            "encrypt_code": openssl_encrypt(device["key"], ticket["data"]["ticket"].encode())},
            {"X-Tolv-Timestamp": str(int(time.time()))})[1]
        self.assertEqual(exchanged["user"]["id"], "1001", "the game signs in with the ticket")
        s.command(cmd="webapi.qrcode", uuid=uuid, action="expire")
        expired = s.api("GET", "/tolv/api/qrcode/query", dict(query, curr_status="2"))
        self.assertEqual((expired[0], expired[1]["code"]), (200, 1345))
        self.assertEqual(s.api("GET", "/tolv/api/qrcode/query", dict(query, game_id="other"))[1]["code"],
                         1349)

    def test_platform_qr_image_is_the_uuids_picture_and_404_for_an_unknown_one(self):
        s = self.server
        uuid = s.api("GET", "/tolv/api/qrcode/create_login", {"game_id": "zg", "cv": "c0.0.0"})[1]["uuid"]

        def image(value):
            return s.call("GET", "/tolv/api/qrcode/image?" + urllib.parse.urlencode(
                {"uuid": value, "game_id": "zg", "cv": "c0.0.0"}))

        first, again = image(uuid), image(uuid)
        self.assertEqual((first[0], first[1]["Content-Type"]), (200, "image/png"))
        check_png(self, first[2])
        self.assertEqual(first[2], again[2], "drawn from the uuid alone")
        self.assertEqual(image("qr-unknown")[0], 404)

    def test_verification_then_reverify_gives_the_original_reply(self):
        lib = self.library
        device = lib.register_device()
        self.server.command(cmd="tolv.verify", route="games/{game}/devices/{device}/users",
                            two_step=True)
        status, refused = lib.login(device, "player@example.org", "player-one-pass")
        self.assertEqual((status, refused["code"]), (400, 1351))
        url = urllib.parse.urlsplit(refused["verify_url"])
        self.assertEqual((url.scheme, url.hostname), ("https", "localhost"))
        page = self.server.call("GET", url.path + "?echo=<i>echoed</i>")
        self.assertEqual(page[0], 200)
        self.assertNotIn(b"<i>echoed</i>", page[2], "the page never echoes its query as markup")
        completed = self.server.command(cmd="tolv.complete_verification")
        self.assertEqual(completed["ticket"], refused["two_step_verify_ticket"])
        # The reply over HTTPS names the listener asked; the command's copy, the catalogue's.
        here = "https://localhost:{}/".format(self.server.ready["ports"]["https"])
        original = json.loads(completed["reply"].replace("https://127.0.0.1:18443/", here))
        self.assertEqual(original["user"]["id"], "1001")
        result = lib.send("GET", "api/reverify/mibao/result",
                          {"device_id": device["id"], "ticket": completed["ticket"]})[1]
        self.assertEqual(result, original)
        self.assertEqual(lib.login(device, "player@example.org", "player-one-pass")[0], 200,
                         "one verification per demand")

    def test_web_sign_in_pages_pass_the_other_origin_and_hand_over_the_chosen_user(self):
        s = self.server
        device = self.library.register_device()
        fields = ("nickname,avatar,realname_status,mobile_bind_status,mask_related_mobile,"
                  "related_login_status")
        start = {"device_id": device["id"], "login_type": "9", "opt_fields": fields}

        def onward(path, query=None):
            status, _, page = s.call("GET", path, query)
            self.assertEqual(status, 200, page)
            return urllib.parse.urlsplit(json.loads(
                re.search(r"location\.replace\((.*?)\);", page.decode()).group(1)))

        party = onward("/tolv/api/users/login/pc/oauth", start)
        self.assertEqual(party.hostname, "127.0.0.1", "the other party's page is another origin")
        back = onward(party.path)
        self.assertEqual(back.hostname, "localhost", "back under the start page's host")
        self.assertTrue(back.path.startswith("/tolv/page/oauth/return/"), back.path)

        def hand_over(**choice):
            if choice:
                s.command(cmd="tolv.oauth", login_type=9, **choice)
            status, _, page = s.call("GET", back.path)
            self.assertEqual(status, 200)
            return json.loads(re.search(r"var handOver = (.*);", page.decode()).group(1))

        given = hand_over()
        self.assertEqual((given["method"], given["value"]["user"]["id"]), ("onUserLogin", "1001"))
        tokens = [t["token"] for t in s.command(cmd="tolv.tokens", user_id="1001")["tokens"]]
        self.assertIn(given["value"]["user"]["token"], tokens, "a new token of the role")
        cases = [({"action": "onVerify", "user_id": "1002"}, "onVerify", "1002"),
                 ({"action": "refuse", "reason": "</script>"}, "onUserLogin", "</script>"),
                 ({"action": "closeWindow"}, "closeWindow", None),
                 ({"action": "none"}, None, None)]
        for choice, method, value in cases:
            with self.subTest(choice["action"]):
                given = hand_over(**choice)
                self.assertEqual(given["method"], method)
                if isinstance(given["value"], dict):
                    self.assertEqual(given["value"]["user"]["id"], value)
                else:
                    self.assertEqual(given["value"], value)
        hand_over(action="refuse", reason="</script>")
        self.assertNotIn(b"</script>\"", s.call("GET", back.path)[2], "texts stay inside the script")

        s.command(cmd="tolv.oauth", login_type=9, hostile=True)
        self.assertIn(b"handOverForgedUser(", s.call("GET", party.path)[2])
        self.assertIn(b"handOverForgedUser(", s.call("GET", "/tolv/page/oauth/hostile")[2])
        refusals = [("opt_fields", dict(start, opt_fields="nickname"), 400, 9003),
                    ("device", dict(start, device_id="dev-unknown"), 400, 1311)]
        for name, query, status, code in refusals:
            with self.subTest(name):
                answer = s.call("GET", "/tolv/api/users/login/pc/oauth", query)
                self.assertEqual((answer[0], json.loads(answer[2])["code"]), (status, code))
        self.assertEqual(s.call("GET", "/tolv/page/oauth/return/oauth-unknown")[0], 404)

    def signed_in(self):
        device = self.library.register_device()
        user = self.library.login(device, "player@example.org", "player-one-pass")[1]["user"]
        return device, user

    def test_mobile_sign_in_with_sent_and_upstream_sms(self):
        lib, s = self.library, self.server
        device = lib.register_device()
        common = {"device_id": device["id"], "pelv_udid": UDID}

        def finish(mobile, ticket, un_of=None):
            un = base64.b64encode((un_of or mobile).encode()).decode()
            return lib.send("POST", "api/users/login/mobile/finish",
                            dict(common, ticket=ticket, login_for="1", opt_fields="x"),
                            query="un=" + un)

        def verified(mobile, code="", up_content=""):
            return lib.send("POST", "api/users/login/mobile/verify_sms",
                            dict(common, mobile=mobile, smscode=code, up_content=up_content,
                                 login_for="1"))[1]

        player = "13800001001"
        self.assertEqual(lib.send("POST", "api/users/login/mobile/get_sms",
                                  dict(common, mobile=player))[0], 200)
        code = s.command(cmd="tolv.sms", target=player)["code"]
        self.assertEqual(verified(player, "000000" if code != "000000" else "111111")["code"], 9010)
        ticket = verified(player, code)["ticket"]
        self.assertEqual(finish(player, ticket, "13800001002")[1]["code"], 9005)
        ticket = verified(player, s.command(cmd="tolv.sms", target=player)["code"] or code)
        self.assertEqual(ticket["code"], 9010, "a code is used once")

        lib.send("POST", "api/users/login/mobile/get_sms", dict(common, mobile=player))
        ticket = verified(player, s.command(cmd="tolv.sms", target=player)["code"])["ticket"]
        self.assertEqual(finish(player, ticket)[1]["user"]["id"], "1001")

        upstream = "13800001005"
        status, asked = lib.send("GET", "api/users/login/mobile2/send_verify_sms",
                                 dict(common, mobile_num=upstream, method="1"))
        self.assertEqual((status, asked["code"], asked["reply_sms"]["need_code"]), (400, 1373, False))
        login = lib.send("POST", "api/users/login/mobile2/login_by_sms",
                         dict(common, mobile_num=upstream, sms_code="", opt_fields="x",
                              upsms_ticket=asked["reply_sms"]["upsms_ticket"]))[1]
        self.assertEqual(login["user"]["id"], "1005")

        risky = "13800001002"
        lib.send("POST", "api/users/login/mobile/get_sms", dict(common, mobile=risky))
        ticket = verified(risky, s.command(cmd="tolv.sms", target=risky)["code"])["ticket"]
        refused = finish(risky, ticket)[1]
        self.assertEqual(refused["code"], 1304)
        token = lib.login(device, "player@example.org", "player-one-pass")[1]["user"]["token"]
        released = lib.send("POST", "api/users/login/mobile/release_risk",
                            {"device_id": device["id"], "token": token,
                             "rl_verify_ticket": refused["rl_verify_ticket"]})[1]
        self.assertEqual(released["success"], True)

    def test_mobile_control_shapes_the_replies_of_a_number(self):
        lib, s = self.library, self.server
        device = lib.register_device()
        common = {"device_id": device["id"], "pelv_udid": UDID}
        player = "13800001001"

        def ticket_of(mobile):
            lib.send("POST", "api/users/login/mobile/get_sms", dict(common, mobile=mobile))
            code = s.command(cmd="tolv.sms", target=mobile)["code"]
            return lib.send("POST", "api/users/login/mobile/verify_sms",
                            dict(common, mobile=mobile, smscode=code, up_content="",
                                 login_for="1"))[1]

        def finish(mobile, ticket, **extra):
            un = base64.b64encode(mobile.encode()).decode()
            return lib.send("POST", "api/users/login/mobile/finish",
                            dict(common, ticket=ticket, login_for="1", opt_fields="x", **extra),
                            query="un=" + un)[1]

        gm_url = "https://localhost/客服?q=帮助"
        s.command(cmd="tolv.mobile", mobile="86-" + player, recycled="new_owner", gm_url=gm_url,
                  related=False, welcome_extra_msg="欢迎回来",
                  verify_status={"need_email": 1})
        verified = ticket_of(player)
        self.assertEqual(verified["related_accounts"], [])
        refused = finish(player, verified["ticket"])
        self.assertEqual((refused["code"], refused["gm_url"]), (1504, gm_url))
        confirmed = finish(player, verified["ticket"], is_from_confirm_page="1", no_reuse_remind="1")
        self.assertEqual(confirmed["user"]["welcome_extra_msg"], "欢迎回来")
        self.assertEqual(confirmed["verify_status"]["need_email"], 1)

        s.command(cmd="tolv.mobile", mobile=player, inactive_relation=True, force_pwd=True)
        verified = ticket_of(player)
        inactive = finish(player, verified["ticket"], relation_id="r-1001")
        self.assertEqual(inactive["code"], 1431)
        self.assertTrue(inactive["rl_verify_ticket"].startswith("rl-"))
        self.assertIs(finish(player, verified["ticket"])["force_pwd"], True)

        s.command(cmd="tolv.mobile", mobile=player, recycled="old_owner", gm_url=gm_url,
                  account_help_url="https://localhost/找回")
        password = hashlib.md5(b"player-one-pass").hexdigest()
        un = base64.b64encode(player.encode()).decode()
        old = lib.send("POST", "api/users/login/mobile/verify_pwd",
                       dict(common, mobile=player, password=password, login_for="1",
                            opt_fields="x"), query="un=" + un)[1]
        self.assertEqual((old["code"], old["account_help_url"]), (1504, "https://localhost/找回"))

        s.command(cmd="tolv.mobile", mobile=player, up_sms={"need_code": True, "tips": "{}到{}%n"})
        asked = lib.send("POST", "api/users/login/mobile/get_sms", dict(common, mobile=player))[1]
        self.assertEqual((asked["code"], asked["reply_sms"]["need_code"], asked["reply_sms"]["tips"]),
                         (1373, True, "{}到{}%n"))

    def test_mobile_guide_user_mobile_fields_and_face_pages_follow_control(self):
        lib, s = self.library, self.server
        device = lib.register_device()
        user = lib.login(device, "player@example.org", "player-one-pass")[1]["user"]
        guide_params = {"device_id": device["id"], "token": user["token"],
                        "last_guide_timestamp": "0", "last_guide_switch_timestamp": "0"}
        s.command(cmd="tolv.mobile_guide", guide_type=3, guide_switch_text="<b>开启</b>",
                  guide_timestamp=1700000000)
        guide = lib.send("POST", "api/users/login/mobile/guide", guide_params)[1]
        self.assertEqual((guide["guide_type"], guide["guide_switch_text"], guide["skip_time"],
                          guide["guide_timestamp"]), (3, "<b>开启</b>", 15, 1700000000))
        s.command(cmd="tolv.mobile_guide", code=1306, reason="登录已过期")
        self.assertEqual(lib.send("POST", "api/users/login/mobile/guide", guide_params),
                         (401, {"code": 1306, "reason": "登录已过期"}))

        s.command(cmd="tolv.user_mobile", mobile_bind_status=2, related_login_status=1,
                  mask_related_mobile="139****0002")
        info = lib.send("GET", "games/{}/devices/{}/users/{}/info".format(
            GAME, device["id"], user["id"]), {"token": user["token"], "opt_fields": "x"})[1]
        self.assertEqual((info["user"]["mobile_bind_status"], info["user"]["related_login_status"],
                          info["user"]["mask_related_mobile"]), (2, 1, "139****0002"))

        def page(name):
            status, _, body = s.call("GET", "/tolv/page/assets/realname/{}/?token=t".format(name))
            self.assertEqual(status, 200)
            return body.decode()

        for name in ("verify_self", "failed_face"):
            with self.subTest(name):
                self.assertIn("var face = null;", page(name))
        s.command(cmd="tolv.face_page", realname="张三", id_num="110101199001011234")
        for name in ("verify_self", "failed_face"):
            with self.subTest(name):
                text = page(name)
                self.assertIn('var face = {"id_num":"110101199001011234","realname":"张三"};', text)
                self.assertIn('methodId: "face_detect"', text)
        s.command(cmd="tolv.reset")
        self.assertIn("var face = null;", page("verify_self"))

    def test_card_payment_needs_the_password_and_the_asked_factor(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        order_id = s.command(cmd="tolv.order", amount=600)["order_id"]
        order = "games/{}/orders/{}".format(GAME, order_id)
        auth = {"id": device["id"], "token": user["token"]}
        init = lib.send("GET", order + "/init", dict(auth, pay_cashier_type="3"))[1]
        self.assertIn("bankcard", [m["key"] for m in init["pay_methods"]])
        applied = lib.send("GET", order + "/payments", dict(auth, pay_method="ecard", use_web="1"))[1]
        self.assertEqual(applied["passprotect_info"]["1"]["cos"], ["A1", "B2", "C3"])
        factors = {"passwd": "pay-1234", "pptype": "ppc", "otppwd": "", "ppcpwd": "172839",
                   "smspwd": "", "cos": "A1;B2;C3"}
        cases = [("wrong password", {"passwd": "pay-0000"}, 9012),
                 ("wrong card code", {"ppcpwd": "172830"}, 9012),
                 ("coordinates not asked", {"cos": "A1;B2"}, 9012),
                 ("no factor", {"pptype": ""}, 9012),
                 ("card", {}, 200)]
        for name, changes, code in cases:
            with self.subTest(name):
                paid = lib.send("GET", order + "/payments/ecard", {**auth, **factors, **changes})[1]
                self.assertEqual(paid["code"], code, paid)
        self.assertEqual(paid["order"]["ecard_balance"], 10000 - 600)
        self.assertEqual(lib.send("GET", order + ".json", auth)[1]["order"]["status"], 4)
        self.assertEqual(lib.send("GET", order + "/payments/ecard", dict(auth, **factors))[1]["code"],
                         9013, "a paid order is not paid again")

    def test_token_payment_takes_the_code_that_control_set(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        order_id = s.command(cmd="tolv.order", amount=600)["order_id"]
        order = "games/{}/orders/{}".format(GAME, order_id)
        auth = {"id": device["id"], "token": user["token"]}
        lib.send("GET", order + "/payments", dict(auth, pay_method="ecard", use_web="1"))
        factors = {"passwd": "pay-1234", "pptype": "otp", "ppcpwd": "", "smspwd": "",
                   "cos": "A1;B2;C3"}
        s.command(cmd="tolv.otp", code="246802")
        cases = [("the default code", "135790", 9012), ("the code set", "246802", 200)]
        for name, code, expected in cases:
            with self.subTest(name):
                paid = lib.send("GET", order + "/payments/ecard", dict(auth, otppwd=code, **factors))[1]
                self.assertEqual(paid["code"], expected, paid)

    def test_order_shape_gives_the_cashier_members_and_status_sequences(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        order_id = s.command(cmd="tolv.order", methods=["alipayqr", "ecard", "epay"])["order_id"]
        order = "games/{}/orders/{}".format(GAME, order_id)
        auth = {"id": device["id"], "token": user["token"]}
        s.command(cmd="tolv.order_shape", order_id=order_id,
                  init={"default_pay_method": "ecard", "last_pay_method": "epay",
                        "is_allow_one_step_payment": 0, "currency": "USD", "goods_name": "金币"},
                  method_members={"ecard": {"enabled": False, "tag_list": []},
                                  "epay": {"sub_pay_method_list": []}},
                  query_statuses=[5, 5, 4])
        s.command(cmd="tolv.balance", ecard=10)
        init = lib.send("GET", order + "/init", dict(auth, pay_cashier_type="2"))[1]
        methods = {m["key"]: m for m in init["pay_methods"]}
        self.assertEqual((init["default_pay_method"], init["last_pay_method"],
                          init["is_allow_one_step_payment"]), ("ecard", "epay", 0))
        self.assertEqual((init["order"]["currency"], init["order"]["goods_name"]), ("USD", "金币"))
        self.assertEqual((methods["ecard"]["enabled"], methods["ecard"]["balance"],
                          methods["ecard"]["ecard_insufficient"]), (False, 10, True))
        self.assertEqual(methods["epay"]["extra_info"]["sub_pay_method_list"], [])
        statuses = [lib.send("GET", order + ".json", auth)[1]["order"]["status"] for _ in range(4)]
        self.assertEqual(statuses, [5, 5, 4, 4], "the sequence, then the order's own status")

    def test_point_payment_follows_the_apply_shape_and_reply_statuses(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        auth = {"id": device["id"], "token": user["token"]}
        bare = {"passwd": "", "pptype": "", "otppwd": "", "ppcpwd": "", "smspwd": ""}
        cases = [("password only", {"apply": {"need_to_verify": False}},
                  dict(bare, passwd="pay-1234"), (200, 4, "")),
                 ("no password, no factor", {"apply": {"pwd_check": False, "need_to_verify": False},
                                             "payment_status": 6, "payment_reason": "风控"},
                  bare, (200, 6, "风控")),
                 ("factor without password", {"apply": {"pwd_check": False}},
                  dict(bare, pptype="otp", otppwd="135790"), (200, 4, "")),
                 ("wrong otp", {"apply": {"pwd_check": False}},
                  dict(bare, pptype="otp", otppwd="000000"), (9012, None, None))]
        for name, shape, params, expected in cases:
            with self.subTest(name):
                order_id = s.command(cmd="tolv.order", amount=100)["order_id"]
                order = "games/{}/orders/{}".format(GAME, order_id)
                s.command(cmd="tolv.order_shape", order_id=order_id, apply_status=1, **shape)
                applied = lib.send("GET", order + "/payments",
                                   dict(auth, pay_method="ecard", use_web="1"))[1]
                self.assertEqual(applied["order"]["status"], 1)
                self.assertEqual(applied["pwd_check"], shape["apply"].get("pwd_check", True))
                paid = lib.send("GET", order + "/payments/ecard", dict(auth, **params))[1]
                got = (paid["code"], paid.get("order", {}).get("status"),
                       paid.get("order", {}).get("reason"))
                self.assertEqual(got, expected, paid)

    def test_one_step_reply_status_and_held_or_reset_cashier_routes(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        order_id = s.command(cmd="tolv.order")["order_id"]
        s.command(cmd="tolv.order_shape", order_id=order_id, one_step_status=6,
                  one_step_reason="额度不足")
        one_step = "api/payments/one_step_payment/games/{}/orders/{}/pay".format(GAME, order_id)
        paid = lib.send("GET", one_step, {"device_id": device["id"], "token": user["token"],
                                          "pay_method": "alipay"})[1]
        self.assertEqual((paid["order"]["status"], paid["order"]["reason"]), (6, "额度不足"))

        init = "/tolv/games/{}/orders/{}/init".format(GAME, order_id)
        s.command(cmd="script", method="GET", path=init,
                  reply={"status": 500, "json": {"code": 500, "reason": "busy"}})
        auth = {"id": device["id"], "token": user["token"], "pay_cashier_type": "2"}
        order = "games/{}/orders/{}".format(GAME, order_id)
        self.assertEqual(lib.send("GET", order + "/init", auth)[1]["code"], 500)
        self.assertEqual(lib.send("GET", order + "/init", auth)[1]["code"], 200, "next N only")

        s.command(cmd="script", method="GET", path=init,
                  reply={"json": {"code": 200, "held": True}, "hold": "init"})
        answers = []
        worker = threading.Thread(target=lambda: answers.append(lib.send("GET", order + "/init", auth)))
        worker.start()
        s.command(cmd="wait_held", gate="init")
        self.assertEqual(answers, [])
        s.command(cmd="release", gate="init")
        worker.join(10)
        self.assertEqual(answers[0][1].get("held"), True)

    def test_pay_confirmation_poll_is_held_until_the_event_changes(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        order_id = s.command(cmd="tolv.order")["order_id"]
        event = lib.send("POST", "api/payments/pay_confirm/qrcode_create",
                         {"order_id": order_id, "device_id": device["id"], "token": user["token"]})[1]
        poll = {"device_id": device["id"], "event_id": event["event_id"]}
        self.assertEqual(lib.send("GET", "api/payments/pay_confirm/poll_event", poll)[1]["status"], 0)
        answers = []
        waiting = threading.Thread(target=lambda: answers.append(
            lib.send("GET", "api/payments/pay_confirm/poll_event", dict(poll, curr_status="0"))[1]))
        waiting.start()
        s.command(cmd="tolv.wait_held")
        s.command(cmd="tolv.event", event_id=event["event_id"], status=4)
        waiting.join(30)
        self.assertEqual(answers[0]["status"], 4)
        lib.send("POST", "api/payments/pay_confirm/cancel_event", poll)
        self.assertEqual(lib.send("GET", "api/payments/pay_confirm/poll_event",
                                  dict(poll, curr_status="4"))[1]["status"], 3)

    def test_qrcode_pay_control_scripts_statuses_sn_interval_and_image_bytes(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        order_id = s.command(cmd="tolv.order")["order_id"]
        uid = user["id"]
        s.command(cmd="tolv.qrcode_pay", query_interval=None)
        created = lib.send("GET", "api/qrcode/create_external_pay",
                           {"order_id": order_id, "user_id": uid, "src_client_type": "1",
                            "qrcode_channel_type": "2"})[1]
        self.assertNotIn("query_interval", created)
        s.command(cmd="tolv.qrcode_pay", uuid="external:{}:{}".format(uid, order_id),
                  statuses=[1, 1, "expired"], order_statuses=[1, 2], sn="sn-seen")
        query = {"uid": uid, "order_id": order_id}
        answers = [lib.send("GET", "api/qrcode/query_external", query)[1]]
        # Scripted statuses answer at once, even when the status did not change.
        answers.append(lib.send("GET", "api/qrcode/query_external",
                                dict(query, curr_status="1"))[1])
        self.assertEqual([(a["qrcode"]["status"], a["order"]["status"], a["order"]["sn"])
                          for a in answers], [(1, 1, "sn-seen"), (1, 2, "sn-seen")])
        self.assertEqual(lib.send("GET", "api/qrcode/query_external",
                                  dict(query, curr_status="1"))[1]["code"], 1345)

        s.command(cmd="tolv.qrcode_pay", query_interval=0, image="text")
        pay = lib.send("GET", "api/qrcode/create_pay",
                       {"device_id": device["id"], "token": user["token"],
                        "order_id": s.command(cmd="tolv.order")["order_id"],
                        "qrcode_channel_type": "2"})[1]
        self.assertEqual(pay["query_interval"], 0)
        s.command(cmd="tolv.qrcode_pay", uuid=pay["uuid"], statuses=[0, "cancelled"])
        code = {"uuid": pay["uuid"]}
        self.assertEqual(lib.send("GET", "api/qrcode/query", code)[1]["qrcode"]["status"], 0)
        self.assertEqual(lib.send("GET", "api/qrcode/query", dict(code, curr_status="0"))[1]["code"],
                         1349)
        status, _, data = self.server.call(
            "GET", lib.base + "api/qrcode/image?" + urllib.parse.urlencode(dict(lib.common(), **code)),
            headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual((status, data), (200, b"not an image"))

    def test_contract_signed_by_its_code_pays_orders(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        who = {"device_id": device["id"], "user_id": "1001", "token": user["token"]}
        order_id = s.command(cmd="tolv.order")["order_id"]
        signpay = "games/{}/orders/{}/payments/signpay".format(GAME, order_id)
        auth = {"id": device["id"], "token": user["token"]}
        self.assertEqual(lib.send("POST", signpay, auth)[1]["code"], 9013)
        applied = lib.send("GET", "api/contract/apply", dict(who, sign_method="2"))[1]
        query = dict(who, qrcode_uid=applied["qrcode_uid"])
        self.assertEqual(lib.send("GET", "api/qrcode/contract/query", query)[1]["sign_status"], 0)
        s.command(cmd="tolv.qrcode", uuid=applied["qrcode_uid"], action="confirm")
        self.assertEqual(lib.send("GET", "api/qrcode/contract/query", query)[1]["sign_status"], 1)
        self.assertEqual(lib.send("GET", "api/contract/query", who)[1]["is_sign"], 1)
        self.assertEqual(lib.send("POST", signpay, auth)[1]["order"]["status"], 4)
        lib.send("POST", "api/contract/unsign", dict(who, sign_type="1"))
        self.assertEqual(lib.send("GET", "api/contract/query", who)[1]["is_sign"], 0)

    def test_sign_methods_signed_types_in_priority_order_and_contract_code_states(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        who = {"device_id": device["id"], "user_id": "1001", "token": user["token"]}
        methods = lib.send("GET", "api/contract/sign_methods",
                           {"device_id": device["id"], "token": user["token"]})[1]["sign_methods"]
        self.assertEqual([(m["sign_method"], m["sign_type"]) for m in methods],
                         [(2, 1), (3, 3), (4, 2)])
        s.command(cmd="tolv.contract", sign_type=2, support_realtime=False)
        s.command(cmd="tolv.contract", sign_type=1)

        def signed():
            return [(t["sign_type"], t["support_realtime"])
                    for t in lib.send("GET", "api/contract/info", who)[1]["user_sign_types"]]
        self.assertEqual(signed(), [(2, False), (1, True)])
        lib.send("POST", "api/contract/priority", dict(who, sign_type="1"))
        self.assertEqual(signed(), [(1, True), (2, False)])

        applied = lib.send("GET", "api/contract/apply", dict(who, sign_method="4"))[1]
        query = dict(who, qrcode_uid=applied["qrcode_uid"])

        def state():
            answer = lib.send("GET", "api/qrcode/contract/query", query)[1]
            return answer["qrcode_status"], answer["sign_status"]
        self.assertEqual(state(), (0, 0))
        s.command(cmd="tolv.qrcode", uuid=applied["qrcode_uid"], action="scan")
        self.assertEqual(state(), (1, 0))
        s.command(cmd="tolv.qrcode", uuid=applied["qrcode_uid"], action="expire")
        self.assertEqual(state(), (2, 0))

    def test_common_configuration_polling_members_and_a_failure(self):
        lib, s = self.library, self.server
        for interval, timeout in ((3, 10), (0, 10), (-1, 0)):
            with self.subTest(interval=interval):
                s.command(cmd="tolv.config", name="common", merge=True,
                          value={"polling_interval": interval, "polling_timeout": timeout})
                got = lib.send("GET", "config/common.json")[1]
                self.assertEqual((got["polling_interval"], got["polling_timeout"]),
                                 (interval, timeout))
                self.assertTrue(got["aas"]["rules_detail"], "merge keeps the other members")
        s.command(cmd="script", method="GET", path="/tolv/config/common.json",
                  reply={"status": 500, "json": {"code": 500, "reason": "busy"}})
        self.assertEqual(lib.send("GET", "config/common.json")[1]["code"], 500)
        self.assertEqual(lib.send("GET", "config/common.json")[1]["polling_interval"], -1)

    def test_configuration_hash_translation_and_uploads(self):
        lib, s = self.library, self.server
        device, user = self.signed_in()
        methods = "games/{}/login_methods".format(GAME)
        full = lib.send("GET", methods, {"country_codes_hash": ""})[1]["config"]["7"]["country_codes"]
        self.assertTrue(full["list"])
        again = lib.send("GET", methods, {"country_codes_hash": full["hash"]})[1]
        self.assertEqual(again["config"]["7"]["country_codes"], {"hash": full["hash"]})
        self.assertEqual([[entrance["type"] for entrance in group] for group in again["entrance"]],
                         [[1], [7, 17]], "entrances come in groups")

        digest = s.command(cmd="tolv.translation", text='{"login":"Sign in"}')["md5"]
        translation = {"project": "orlimar", "cp": "p", "cv": "4.17.2", "app_id": JF_GAME,
                       "app_mode": "2"}
        status, _, data = s.call("GET", "/api/config?" + urllib.parse.urlencode(translation))
        reply = json.loads(data)
        self.assertEqual((status, reply["data"]["hash"]), (200, digest))
        url = urllib.parse.urlsplit(reply["data"]["url"])
        self.assertEqual((url.scheme, url.hostname), ("https", "i18n.localhost"))
        self.assertEqual(hashlib.md5(s.call("GET", url.path, headers={"Host": url.netloc})[2])
                         .hexdigest(), digest)
        elsewhere = "https://127.0.0.1:1?x.localhost"
        s.command(cmd="tolv.translation", url=elsewhere)
        status, _, data = s.call("GET", "/api/config?" + urllib.parse.urlencode(translation))
        self.assertEqual(json.loads(data)["data"]["url"], elsewhere)
        guide = s.call("GET", "/api/users/query_realname_guide?" + urllib.parse.urlencode(
            Library.common(user_id="1001")), headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(json.loads(guide[2])["need_guide"], 1)

        role = {"role_id": "r1", "nickname": "n", "grade": "3", "host_id": "h", "host_name": "s"}
        upload = {"device_id": device["id"], "user_id": "1001", "token": user["token"],
                  "params": block(device["key"], {"type": "role_info", "role_info": role})}
        self.assertEqual(lib.send("POST", "api/data/upload", upload)[1]["result"], "ok")
        wrong = dict(upload, params=block(device["key"], {"type": "role_info"}))
        self.assertEqual(lib.send("POST", "api/data/upload", wrong)[1]["code"], 9004)
        uploads = s.command(cmd="tolv.reports")["uploads"]
        self.assertEqual(json.loads(uploads[0]["plain"]), {"type": "role_info", "role_info": role})
        self.assertTrue(uploads[0]["plain"].endswith("}\n"))


if __name__ == "__main__":
    unittest.main()

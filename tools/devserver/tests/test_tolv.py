#!/usr/bin/python3
"""The account-and-payment service role: its decryption against `openssl enc`, the checks and
codes of its routes, held status polls, and the client platform's QR-code sign-in."""

import base64
import hashlib
import json
import os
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
from test_webapi import Server  # noqa: E402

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
                         {"params": block(device["key"], value), "opt_fields": "x"},
                         query="un=" + un)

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
        un = "un=" + base64.b64encode(b"player@example.org").decode()
        cases = [("extra member", block(device["key"], dict(good, extra="1")), un, 9004),
                 ("member missing", block(device["key"], {"username": "player@example.org"}), un, 9004),
                 ("other key", block("00" * 16, good), un, 9004),
                 ("un of another name", block(device["key"], good),
                  "un=" + base64.b64encode(b"alice@example.org").decode(), 9005),
                 ("accepted", block(device["key"], good), un, 200)]
        for name, params, query, code in cases:
            with self.subTest(name):
                reply = lib.send("POST", path, {"params": params, "opt_fields": "x"}, query=query)[1]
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

    def test_platform_sign_in_keeps_its_shape_and_hands_the_code_to_the_web_api(self):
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
        self.assertTrue(ticket["data"]["ticket"])
        s.command(cmd="webapi.qrcode", uuid=uuid, action="expire")
        expired = s.api("GET", "/tolv/api/qrcode/query", dict(query, curr_status="2"))
        self.assertEqual((expired[0], expired[1]["code"]), (200, 1345))
        self.assertEqual(s.api("GET", "/tolv/api/qrcode/query", dict(query, game_id="other"))[1]["code"],
                         1349)

    def test_verification_then_reverify_gives_the_original_reply(self):
        lib = self.library
        device = lib.register_device()
        self.server.command(cmd="tolv.verify", route="games/{game}/devices/{device}/users",
                            two_step=True)
        status, refused = lib.login(device, "player@example.org", "player-one-pass")
        self.assertEqual((status, refused["code"]), (400, 1351))
        url = urllib.parse.urlsplit(refused["verify_url"])
        self.assertEqual((url.scheme, url.hostname), ("https", "localhost"))
        page = self.server.call("GET", url.path + "?echo=<script>")
        self.assertEqual(page[0], 200)
        self.assertNotIn(b"<script>", page[2])
        completed = self.server.command(cmd="tolv.complete_verification")
        self.assertEqual(completed["ticket"], refused["two_step_verify_ticket"])
        original = json.loads(completed["reply"])
        self.assertEqual(original["user"]["id"], "1001")
        result = lib.send("GET", "api/reverify/mibao/result",
                          {"device_id": device["id"], "ticket": completed["ticket"]})[1]
        self.assertEqual(result, original)
        self.assertEqual(lib.login(device, "player@example.org", "player-one-pass")[0], 200,
                         "one verification per demand")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""The anti-addiction service of the account-and-payment role: the signature against `hmac`,
the canonical body and form query checks, and the state it keeps per sdkuid."""

import hashlib
import hmac
import json
import os
import sys
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

from test_webapi import ServerTestCase  # noqa: E402

KEY = "k" * 32
MAIN = "/aas/"
RULES = "/aas_rule/get_aas_rule/0"


def body_of(members):
    return (json.dumps(members, sort_keys=True, separators=(",", ":"), ensure_ascii=False)
            + "\n").encode()


def sign(key, method, path_and_query, body=b""):
    return hmac.new(key.encode(), method.encode() + path_and_query.encode() + body,
                    hashlib.sha256).hexdigest()


class AasServiceTest(ServerTestCase):
    resets = ("tolv.aas_reset",)

    def setUp(self):
        super().setUp()
        self.server.command(cmd="tolv.aas_key", key=KEY)

    def post(self, endpoint, members, key=KEY, body=None, content_type="application/json"):
        path = MAIN + endpoint
        data = body if body is not None else body_of(members)
        headers = {"Content-Type": content_type, "X-Client-Sign": sign(key, "POST", path, data)}
        status, _, reply = self.server.call("POST", path, body=data, headers=headers)
        return status, json.loads(reply)

    def get(self, path, params, key=KEY, query=None):
        target = path + ("?" + (query if query is not None
                                else urllib.parse.urlencode(params)) if params or query else "")
        headers = {"Content-Type": "application/x-www-form-urlencoded",
                   "X-Client-Sign": sign(key, "GET", target)}
        status, _, reply = self.server.call("GET", target, headers=headers)
        return status, json.loads(reply)

    def failures(self):
        return [f["reason"] for f in self.server.command(cmd="tolv.aas_failures")["failures"]]

    def test_signature_is_checked_against_hmac_of_method_path_and_body(self):
        for name, key in (("one byte", "k"), ("32 bytes", KEY), ("100 bytes", "x" * 100)):
            with self.subTest(name):
                self.server.command(cmd="tolv.aas_key", key=key)
                status, reply = self.post("check_enter", {"sdkuid": "u1", "aid": 1}, key=key)
                self.assertEqual((status, reply["code"]), (200, 200))
                status, reply = self.get(MAIN + "client_query_aas", {"sdkuid": "u1"}, key=key)
                self.assertEqual((status, reply["code"]), (200, 200))
        self.server.command(cmd="tolv.aas_key", key=KEY)
        status, reply = self.post("check_enter", {"sdkuid": "u1"}, key="other")
        self.assertEqual(status, 403)
        self.assertEqual(reply, {"code": 403, "subcode": 0, "msg": "sign error"})
        status, _ = self.get(RULES, {}, key="other")
        self.assertEqual(status, 403)
        self.assertEqual(self.failures(), ["signature", "signature"])

    def test_post_body_must_be_canonical_with_a_final_line_feed(self):
        cases = (("blanks", b'{"aid": 1, "sdkuid": "u1"}\n'),
                 ("unsorted", b'{"sdkuid":"u1","aid":1}\n'),
                 ("no line feed", b'{"aid":1,"sdkuid":"u1"}'),
                 ("not JSON", b"aid=1\n"))
        for name, body in cases:
            with self.subTest(name):
                status, _ = self.post("check_enter", None, body=body)
                self.assertEqual(status, 403)
        status, _ = self.post("check_enter", {"aid": 1}, content_type="text/plain")
        self.assertEqual(status, 403)
        self.assertEqual(self.failures(), ["body is not canonical", "body is not canonical",
                                           "body is not canonical", "body is not JSON",
                                           "content type"])
        status, _ = self.post("check_enter", None, body='{"aid":1,"n":"名"}\n'.encode())
        self.assertEqual(status, 200)

    def test_get_query_must_be_form_encoded(self):
        status, _ = self.get(MAIN + "is_need_realname", None, query="sdkuid=u!1")
        self.assertEqual(status, 403)
        status, _ = self.get(MAIN + "is_need_realname", None, query="sdkuid=a%e4")
        self.assertEqual(status, 403)
        status, reply = self.get(MAIN + "is_need_realname", None, query="sdkuid=a+b%26%E4")
        self.assertEqual((status, reply["force_realname"]), (200, False))
        status, reply = self.get(RULES, {})
        self.assertEqual(reply["data"], {"1": "防沉迷规则"})

    def test_state_per_sdkuid(self):
        s = self.server
        s.command(cmd="tolv.aas_user", sdkuid="u1", check_enter={"code": 405, "rm": "00"},
                  enter={"online_time_left": 900, "msg_tip": "剩余%@分钟"},
                  query={"aas_guide": 3, "age_range": 2}, realname={"force_realname": True})
        self.assertEqual(self.post("check_enter", {"sdkuid": "u1"})[1]["rm"], "00")
        self.assertEqual(self.post("check_enter", {"sdkuid": "u2"})[1]["code"], 200)
        enter = self.post("client_enter", {"sdkuid": "u1"})[1]
        self.assertEqual((enter["online_time_left"], enter["msg_tip"]), (900, "剩余%@分钟"))
        self.assertTrue(enter["role_enter_sn"])
        timing = self.post("client_timing", {"sdkuid": "u1", "online_time": 60,
                                             "role_enter_sn": enter["role_enter_sn"]})[1]
        self.assertEqual(timing["online_time_left"], 840)
        self.post("client_timing", {"sdkuid": "u1", "online_time": 60})
        self.post("client_quit", {"sdkuid": "u1", "online_time": 0})
        self.assertEqual(self.get(MAIN + "client_query_aas", {"sdkuid": "u1"})[1]["aas_guide"], 3)
        self.assertTrue(self.get(MAIN + "is_need_realname", {"sdkuid": "u1"})[1]["force_realname"])
        state = s.command(cmd="tolv.aas_state", sdkuid="u1")
        self.assertEqual((state["online_time"], state["enters"], state["timings"], state["quits"],
                          state["checks"]), (120, 1, 2, 1, 1))

    def test_scripted_replies_come_first_in_turn(self):
        self.server.command(cmd="tolv.aas_script", endpoint="client_timing",
                            replies=[{"code": 411, "subcode": 1}, {"subcode": 2}])
        codes = [(r["code"], r["subcode"]) for r in
                 (self.post("client_timing", {"sdkuid": "u1"})[1] for _ in range(3))]
        self.assertEqual(codes, [(411, 1), (200, 2), (200, 0)])
        self.server.command(cmd="tolv.aas_rules", text="规则二")
        self.assertEqual(self.get(RULES, {})[1]["data"]["1"], "规则二")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""The bind-mobile service: its checks (timestamp, common parameters, token), the state rules of
its six calls, and its registration by the account-and-payment role."""

import json
import os
import sys
import tempfile
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

from roles.bindmobile import BindMobileService, countries_hash, mask  # noqa: E402
from server import Request  # noqa: E402
from test_webapi import Server  # noqa: E402

BASE = "/api/bind_mobile/v3/client/"
USER = "u1"
NOW = 1_700_000_000


def common(**changes):
    params = {"cv": "c2.1.0", "game_id": "12", "jf_game_id": "jf_sample_12", "app_mode": "2",
              "login_channel": "orlimar", "app_channel": "official"}
    params.update(changes)
    return {k: v for k, v in params.items() if v is not None}


class ServiceTest(unittest.TestCase):
    def setUp(self):
        self.now = NOW
        self.service = BindMobileService({"12"}, clock=lambda: self.now)

    def call(self, method, name, params=None, stamp=None, common_changes=None):
        values = dict(common(**(common_changes or {})), **(params or {}))
        text = urllib.parse.urlencode(values)
        headers = {} if stamp is False else {"X-Tolv-Timestamp": str(stamp or self.now)}
        request = Request(method, BASE + name, text if method == "GET" else "", [], headers,
                          b"" if method == "GET" else text.encode(), "127.0.0.1", None, "https")
        response = self.service.serve(request)
        self.assertEqual(response.status, 200)
        return json.loads(response.body)

    def query(self, user=USER):
        reply = self.call("GET", "query_v2", {"user_id": user, "scene": "VERIFY"})
        self.assertEqual(reply["code"], 0, reply)
        return reply

    def post(self, name, token, **params):
        return self.call("POST", name, dict(user_id=USER, scene="VERIFY", token=token, **params))

    def sms(self, token, send_type, number=""):
        self.assertEqual(self.post("send_sms", token, send_type=send_type, mobile_num=number,
                                   use_type="1")["code"], 0)
        return self.service.read_sms({"user_id": USER, "number": number or self.full(send_type),
                                      "send_type": send_type})["code"]

    def full(self, send_type):
        user = self.service.user(USER)
        return {"2": user.bound, "3": user.history, "4": user.old_number}[send_type]

    def test_checks_refuse_before_the_call(self):
        cases = [("no timestamp", {"stamp": False}, 9201),
                 ("old timestamp", {"stamp": NOW - 301}, 9201),
                 ("timestamp at the edge", {"stamp": NOW + 300}, 0),
                 ("other client version", {"common_changes": {"cv": "c4.17.2"}}, 9202),
                 ("unknown game", {"common_changes": {"game_id": "99"}}, 9202),
                 ("no login channel", {"common_changes": {"login_channel": None}}, 9202),
                 ("empty channels", {"common_changes": {"login_channel": "", "app_channel": ""}}, 0),
                 ("other environment", {"common_changes": {"gas_env": "live"}}, 9202),
                 ("test environment", {"common_changes": {"gas_env": "test"}}, 0)]
        for name, kwargs, code in cases:
            with self.subTest(name):
                self.assertEqual(self.call("GET", "config", **kwargs)["code"], code)

    def test_config_lists_the_countries_only_for_another_hash(self):
        first = self.call("GET", "config")["country_codes"]
        self.assertIn(["852", "中国香港"], first["list"])
        again = self.call("GET", "config", {"country_codes_hash": first["hash"]})["country_codes"]
        self.assertEqual(again, {"hash": first["hash"]})
        self.service.set_config({"country_codes": [["86", "中国大陆"]], "role_upgrade": 1})
        changed = self.call("GET", "config", {"country_codes_hash": first["hash"]})
        self.assertEqual(changed["country_codes"],
                         {"hash": countries_hash([["86", "中国大陆"]]), "list": [["86", "中国大陆"]]})
        self.assertEqual(changed["role_upgrade"], 1)

    def test_query_gives_masked_numbers_and_a_token_that_later_calls_need(self):
        self.service.set_user({"user_id": USER, "bound": "86-13800001111",
                               "history": "852-55551234", "login_type": 7})
        reply = self.query()
        self.assertEqual((reply["mask_bound_mobile_num"], reply["mask_history_mobile_num"],
                          reply["login_type"]), ("86-138****1111", "852-5555****", 7))
        self.assertEqual(self.post("check_bound_mobile", "stale",
                                   mobile_num="86-13800001111")["code"], 9204)
        self.assertEqual(self.post("check_bound_mobile", reply["token"],
                                   mobile_num="86-13800001111")["code"], 0)
        self.assertEqual(self.post("check_bound_mobile", reply["token"],
                                   mobile_num="86-138****1111")["code"], 9206)
        self.assertNotEqual(self.query()["token"], reply["token"])
        self.assertEqual(self.post("check_bound_mobile", reply["token"],
                                   mobile_num="86-13800001111")["code"], 9204)

    def test_link_needs_the_code_sent_to_that_number_once(self):
        token = self.query()["token"]
        code = self.sms(token, "1", "86-13900002222")
        update = dict(bind_type="2", sub_flow="1", mobile_num="86-13900002222")
        self.assertEqual(self.post("update", token, sms_code="000000" if code != "000000"
                                   else "111111", **update)["code"], 9205)
        reply = self.post("update", token, sms_code=code, **update)
        self.assertEqual((reply["code"], reply["mask_bound_mobile_num"]), (0, "86-139****2222"))
        self.assertNotIn("need_guide_update", reply)
        self.assertEqual(self.post("update", token, sms_code=code, **update)["code"], 9205)

    def test_link_over_a_bound_number_offers_moving_the_games(self):
        link = {"need_guide_update": 1, "unique_history_mask_mobile_num": "86-138****1111",
                "verify_type": 2, "update_ticket": "ut-1"}
        self.service.set_user({"user_id": USER, "bound": "86-13800001111", "link": link})
        token = self.query()["token"]
        code = self.sms(token, "1", "86-13900002222")
        reply = self.post("update", token, bind_type="2", sub_flow="3",
                          mobile_num="86-13900002222", sms_code=code)
        self.assertEqual({k: reply[k] for k in link}, link)
        self.assertEqual(self.post("update_bound_games", token, update_ticket="other")["code"], 9207)
        self.assertEqual(self.post("update_bound_games", token, update_ticket="ut-1",
                                   history_mobile_num="86-13800009999")["code"], 9206)
        old = self.sms(token, "4")
        self.assertEqual(self.post("update_bound_games", token, update_ticket="ut-1",
                                   sms_code=old)["code"], 0)
        self.assertEqual(self.post("update_bound_games", token, update_ticket="ut-1")["code"], 9207)

    def test_confirm_and_verify_rules(self):
        self.service.set_user({"user_id": USER, "bound": "86-13800001111",
                               "history": "86-13700003333", "face_ticket": "face-1"})
        token = self.query()["token"]
        cases = [("confirm current", {"bind_type": "6"}, 0),
                 ("face without ticket", {"bind_type": "7"}, 9207),
                 ("face with another ticket", {"bind_type": "7", "face_ticket": "x"}, 9207),
                 ("face", {"bind_type": "7", "face_ticket": "face-1"}, 0),
                 ("unknown bind type", {"bind_type": "9"}, 9203)]
        for name, params, code in cases:
            with self.subTest(name):
                self.assertEqual(self.post("update", token, sub_flow="2", **params)["code"], code)
        self.service.set_user({"user_id": USER, "sms_first": True})
        self.assertEqual(self.post("update", token, bind_type="6", sub_flow="2")["code"], 3009)
        self.assertEqual(self.post("update", token, bind_type="3", sub_flow="1")["code"], 3004)
        current = self.sms(token, "2")
        self.assertEqual(self.post("update", token, bind_type="5", sub_flow="2",
                                   sms_code=current)["code"], 0)
        previous = self.sms(token, "3")
        reply = self.post("update", token, bind_type="4", sub_flow="1", sms_code=previous)
        self.assertEqual(reply["mask_bound_mobile_num"], mask("86-13700003333"))

    def test_send_without_a_number_is_refused(self):
        token = self.query()["token"]
        for send_type, number in (("1", ""), ("1", "86-"), ("2", "")):
            with self.subTest(send_type=send_type, number=number):
                self.assertEqual(self.post("send_sms", token, send_type=send_type,
                                           mobile_num=number)["code"], 9203)


class RegistrationTest(unittest.TestCase):
    def test_the_role_answers_the_calls_and_steers_them(self):
        with tempfile.TemporaryDirectory() as folder:
            server = Server(folder)
            try:
                server.command(cmd="tolv.bind_mobile", user_id=USER, bound="86-13800001111")
                query = urllib.parse.urlencode(dict(common(), user_id=USER, scene="STATUS"))
                status, _, body = server.call("GET", BASE + "query_v2?" + query,
                                              headers={"X-Tolv-Timestamp": str(int(time.time()))})
                reply = json.loads(body)
                self.assertEqual((status, reply["code"], reply["mask_bound_mobile_num"]),
                                 (200, 0, "86-138****1111"))
                server.command(cmd="tolv.reset")
                self.assertEqual(server.command(cmd="tolv.bind_state", user_id=USER)["bound"], "")
            finally:
                server.stop()


if __name__ == "__main__":
    unittest.main()

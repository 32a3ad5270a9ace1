#!/usr/bin/python3
"""The account SDK's account service role, and the web API's sign-in that accepts only what that
service issued."""

import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_webapi import ServerTestCase, setting  # noqa: E402

SIGN_IN_FAILED = 2001


class AccountServiceTest(ServerTestCase):
    resets = ("webapi.reset", "sdkaccount.reset")

    def sdk(self, name, body):
        status, reply = self.server.api("POST", "/b27/sdk/" + name, body=body)
        self.assertEqual(status, 200)
        return reply

    def test_login_answers_the_sauth_fields_and_refuses_wrong_credentials(self):
        app_id = setting("service/varsk/appId")
        good = self.sdk("login", {"app_id": app_id, "account": "player@example.org",
                                  "password": "player-pass-1"})
        self.assertEqual(good["code"], 0)
        self.assertEqual({k: good["data"][k] for k in ("sdkuid", "account_id", "account_name")},
                         {"sdkuid": "vsk1001", "account_id": "acc-1001",
                          "account_name": "player@example.org"})
        cases = [("wrong-password", {"app_id": app_id, "account": "player@example.org",
                                     "password": "player-pass-2"}, 1),
                 ("other-users-password", {"app_id": app_id, "account": "player@example.org",
                                           "password": "friend-pass-2"}, 1),
                 ("unknown-account", {"app_id": app_id, "account": "nobody", "password": "x"}, 1),
                 ("password-not-text", {"app_id": app_id, "account": "player@example.org",
                                        "password": 1}, 1),
                 ("wrong-app-id", {"app_id": "x-g-b27", "account": "player@example.org",
                                   "password": "player-pass-1"}, 2),
                 ("unknown-token", {"app_id": app_id, "token": "vt-made-up"}, 3)]
        for name, body, code in cases:
            with self.subTest(name):
                reply = self.sdk("login", body)
                self.assertEqual(reply["code"], code)
                self.assertNotIn("token", reply["data"])
        status, reply = self.server.api("POST", "/b27/sdk/login", body=b"[1]")
        self.assertEqual(reply["code"], 400)

    def test_token_signs_in_again_until_expired_or_logged_out(self):
        app_id = setting("service/varsk/appId")
        token = self.server.sdk_sign_in()["token"]
        again = self.sdk("login", {"app_id": app_id, "token": token})
        self.assertEqual((again["code"], again["data"]["account_id"]), (0, "acc-1001"))
        self.server.command(cmd="sdkaccount.expire", token=token)
        self.assertEqual(self.sdk("login", {"app_id": app_id, "token": token})["code"], 3)
        tokens = self.server.command(cmd="sdkaccount.tokens")["tokens"]
        self.assertEqual([t["live"] for t in tokens if t["token"] == token], [False])

        other = again["data"]["token"]
        self.assertEqual(self.sdk("logout", {"token": other})["code"], 0)
        self.assertEqual(self.sdk("login", {"app_id": app_id, "token": other})["code"], 3)

    def test_tickets_are_issued_for_live_tokens_and_recorded(self):
        app_id = setting("service/varsk/appId")
        token = self.server.sdk_sign_in()["token"]
        first = self.sdk("ticket", {"app_id": app_id, "token": token})
        second = self.sdk("ticket", {"app_id": app_id, "token": token})
        self.assertNotEqual(first["data"]["ticket"], second["data"]["ticket"])
        self.assertEqual(self.server.command(cmd="sdkaccount.tickets")["tickets"],
                         [{"ticket": first["data"]["ticket"], "account_id": "acc-1001"},
                          {"ticket": second["data"]["ticket"], "account_id": "acc-1001"}])
        self.assertEqual(self.sdk("ticket", {"app_id": app_id, "token": "vt-x"})["code"], 3)
        self.assertEqual(self.sdk("ticket", {"app_id": "other", "token": token})["code"], 2)

    def test_web_api_accepts_only_a_sauth_text_whose_token_the_service_issued(self):
        s = self.server
        sauth = s.sdk_sign_in()
        forged = dict(sauth, token="vt-forged")
        other_account = dict(sauth, account_id="acc-1002")
        for name, fields in (("no-token", {"account_id": "acc-1001"}), ("forged-token", forged),
                             ("token-of-another-account", other_account)):
            with self.subTest(name):
                _, reply = s.api("POST", "/app/v1/login",
                                 body={"sauth_json": json.dumps(fields), "state": ""})
                self.assertEqual(reply["code"], SIGN_IN_FAILED)
        _, reply = s.api("POST", "/app/v1/login", body={"sauth_json": json.dumps(sauth), "state": ""})
        self.assertEqual((reply["code"], reply["data"]["id"]), (200, "1001"))
        s.command(cmd="sdkaccount.expire", token=sauth["token"])
        _, reply = s.api("POST", "/app/v1/login", body={"sauth_json": json.dumps(sauth), "state": ""})
        self.assertEqual(reply["code"], SIGN_IN_FAILED)

    def test_the_social_account_signs_in_and_its_friends_do_not(self):
        s = self.server
        app_id = setting("service/varsk/appId")
        sauth = s.sdk_sign_in("social@example.org", "social-pass-1")
        self.assertEqual(sauth["account_id"], "acc-2001")
        _, reply = s.api("POST", "/app/v1/login", body={"sauth_json": json.dumps(sauth), "state": ""})
        self.assertEqual((reply["code"], reply["data"]["id"]), (200, "2001"))
        for password in ("", "social-pass-1"):
            with self.subTest(password=password):
                refused = self.sdk("login", {"app_id": app_id, "account": "aria@example.org",
                                             "password": password})
                self.assertEqual(refused["code"], 1)

    def test_ownership_knows_one_game_that_is_not_owned(self):
        owned = self.server.api("GET", "/app/v1/game_library/app/ownership", {"jf_game_id": "jf_sample_12"})[1]
        refused = self.server.api("GET", "/app/v1/game_library/app/ownership",
                                  {"jf_game_id": "jf_sample_901"})[1]
        self.assertEqual((owned["data"]["is_owned"], refused["data"]["is_owned"]), (True, False))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""The feedback role: its tokens through the web API, the upload token, the file store that
writes the bodies to the state folder as they arrive, and its pages."""

import base64
import hashlib
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_webapi import ServerTestCase  # noqa: E402


class FeedbackTest(ServerTestCase):
    resets = ("webapi.reset", "feedback.reset")

    def token(self):
        token = self.server.api("GET", "/app/v1/feedback/guest_token")[1]["data"]["token"]
        payload = json.loads(base64.b64decode(token.split(":", 1)[1]))
        return token, payload

    def upload_token(self, token, tag):
        status, _, body = self.server.call(
            "GET", "/v1/filepicker/token/", {"type": "user_log"},
            headers={"Content-Type": "application/json", "FB-Authorization": token,
                     "FB-ProductTag": tag})
        return status, json.loads(body)

    def stored(self):
        return os.listdir(os.path.join(self.server.ready["state"], "fp"))

    def test_a_token_names_its_hosts_and_is_remembered(self):
        token, payload = self.token()
        self.assertIn("zgfb", token.split(":")[0])
        self.assertEqual(payload["web_domain"], payload["fb_domain"] + "/fb")
        self.assertEqual(self.server.command(cmd="feedback.issued")["tokens"], [token])

    def test_uploads_need_the_tokens_and_come_back_byte_for_byte(self):
        token, payload = self.token()
        self.assertEqual(self.upload_token(token, "other")[0], 403)
        self.assertEqual(self.upload_token("fbt-x:e30=", payload["product_tag"])[0], 403)
        status, reply = self.upload_token(token, payload["product_tag"])
        self.assertEqual((status, reply["status"]), (200, "ok"))
        upload = reply["data"]["token"]
        self.assertTrue(upload.startswith("zgup"))

        status, _, _ = self.server.call("POST", "/fp/upload", body=b"x" * 10,
                                        headers={"Authorization": "wrong"})
        self.assertEqual(status, 403)
        self.assertEqual(self.stored(), [], "a refused body is not kept")
        for size in (0, 5, 3 * 1024 * 1024 + 7):
            with self.subTest(size=size):
                body = hashlib.sha256(str(size).encode()).digest() * (size // 32 + 1)
                body = body[:size]
                status, _, answer = self.server.call("POST", "/fp/upload", body=body,
                                                     headers={"Authorization": upload})
                self.assertEqual(status, 200)
                answer = json.loads(answer)
                self.assertEqual(answer["fsize"], size)
                path = answer["url"].split("/", 3)[3]
                status, _, fetched = self.server.call("GET", "/" + path)
                self.assertEqual((status, fetched), (200, body))
        self.assertEqual(len(self.stored()), 3)

    def test_every_page_shows_its_query_with_the_token_masked(self):
        token, _ = self.token()
        for path in ("/fb", "/fb/add", "/fb/list", "/fb/detail/4", "/fb/qa_detail/5", "/main",
                     "/list", "/qa_detail/689"):
            with self.subTest(path):
                status, headers, body = self.server.call("GET", path, {"token": token, "x": "1"})
                self.assertEqual(status, 200)
                page = body.decode("utf-8")
                self.assertIn("token=***", page)
                self.assertNotIn(token, page)
                self.assertIn("get_client_extra_info", page)


if __name__ == "__main__":
    unittest.main()

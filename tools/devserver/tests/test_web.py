#!/usr/bin/python3
"""The web-site role: the store page with the catalogue, the client's pages, the test pages and
the server name whose certificate has expired."""

import json
import os
import re
import socket
import ssl
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_webapi import ServerTestCase  # noqa: E402

CATALOGUE = os.path.join(HERE, "..", "catalogue", "games.json")


class WebTest(ServerTestCase):
    resets = ("webapi.reset",)

    def page(self, path):
        status, headers, body = self.server.call("GET", path)
        return status, headers.get("Content-Type", ""), body.decode("utf-8")

    def test_store_lists_every_catalogue_game_with_its_detail_link(self):
        status, kind, body = self.page("/")
        self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
        listed = json.loads(re.search(r"catalogue: (\[.*?\]),\n", body).group(1))
        with open(CATALOGUE, encoding="utf-8") as f:
            games = json.load(f)["games"]
        self.assertEqual([entry["appid"] for entry in listed], [g["app_id"] for g in games])
        self.assertIn({"appid": 12, "name": "Sample Quest"}, listed)
        self.assertIn("'/detail?appid='", body)
        for method in ("jsReady", "jumpToMyGame", "syncGameOrder", "openPictureByWindow",
                       "openVideoByWindow", "callDialog", "jumpToMessageCenter", "syncGlobalFunction", "syncToken",
                       "syncLang", "notifyWebVisible"):
            self.assertIn("'" + method + "'", body, method)

    def test_the_stores_media_buttons_name_the_media_page_with_a_url_the_viewer_plays(self):
        _, _, body = self.page("/")
        for method, kind in (("openPictureByWindow", "picture"), ("openVideoByWindow", "video")):
            with self.subTest(method):
                call = re.search(r"store\.call\('" + method + r"', \{(.*?)\}\)", body).group(1)
                self.assertTrue(call.startswith("url: store.media('" + kind + "', "), call)
        self.assertIn("'/dark/#/media?'", body)
        status, kind, page = self.page("/dark/#/media")
        self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
        for name in ("picture", "video", "hashchange", "/dark/sample.webm"):
            self.assertIn(name, page)
        status, headers, video = self.server.call("GET", "/dark/sample.webm")
        self.assertEqual((status, headers["Content-Type"]), (200, "video/webm"))
        self.assertTrue(video.startswith(b"\x1a\x45\xdf\xa3"), "an EBML (WebM) file")
        self.assertIn(b"V_VP8", video)

    def test_client_pages_and_test_pages_are_served_and_others_are_not(self):
        for path in ("/detail?appid=12", "/vsk/purchase?order=1", "/hybird/#/partner",
                     "/static/message/platform?id=3", "/dark/#/media", "/test/probe",
                     "/test/frame", "/test/blank", "/test/second"):
            with self.subTest(path=path):
                status, kind, _ = self.page(path)
                self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
        for path in ("/test/missing.js", "/test/../index", "/test/Probe"):
            with self.subTest(path=path):
                self.assertEqual(self.page(path)[0], 404)

    def test_the_interactive_messages_page_fails_while_control_says_so(self):
        s = self.server
        self.assertEqual(self.page("/message/interactive")[:2], (200, "text/html; charset=utf-8"))
        s.command(cmd="web.interactive", failing=True)
        try:
            self.assertEqual(self.page("/message/interactive")[0], 503)
            self.assertEqual(self.page("/message/interactive")[0], 503, "until told otherwise")
        finally:
            s.command(cmd="web.interactive", failing=False)
        self.assertEqual(self.page("/message/interactive")[0], 200)

    def order_status(self, order_id):
        _, reply = self.server.api("GET", "/app/v1/trade/order", {"order_id": order_id})
        self.assertEqual(reply["code"], 200, reply)
        return reply["data"]["order_status"]

    def test_orders_answer_their_own_status_set_by_control_or_by_the_pay_page(self):
        s = self.server
        s.sign_in()
        self.assertEqual([self.order_status(i) for i in (1001, 1002)], [0, 0], "open until set")
        s.command(cmd="webapi.order", order_id=1002, status=2)
        rows = ((1001, 3), (1003, 1))
        for order, status in rows:
            answer, _, _ = s.call("POST", "/pay/answer", body={"order": order, "status": status})
            self.assertEqual(answer, 200)
        self.assertEqual([self.order_status(i) for i in (1001, 1002, 1003, 1004)], [3, 2, 1, 0])
        for body in ({"order": 1001, "status": 2}, {"order": 0, "status": 3}, {"order": "x"}, {}):
            with self.subTest(body=body):
                self.assertIn(s.call("POST", "/pay/answer", body=body)[0], (400, 409))
        self.assertEqual(self.order_status(1001), 3)

    def test_the_pay_page_learns_when_the_client_has_seen_the_paid_order(self):
        s = self.server
        s.sign_in()
        seen = lambda: json.loads(s.call("GET", "/pay/seen", {"order": 1001})[2])["seen"]
        s.call("POST", "/pay/answer", body={"order": 1001, "status": 3})
        self.assertFalse(seen())
        self.order_status(1001)
        self.assertTrue(seen())
        s.call("POST", "/pay/answer", body={"order": 1001, "status": 3})
        self.assertFalse(seen(), "a new answer waits for a new query")

    def test_pay_and_parent_pages_carry_their_buttons(self):
        status, kind, body = self.page("/pay?order=1001")
        self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
        for text in ("answer(3, true)", "answer(1, false)", "/pay/seen?order=",
                     "/#/closeMe/succ?user_id=1&status=done"):
            self.assertIn(text, body)
        for path in ("/api/parent/pin/redirect?lang=en", "/api/account/parent/verify/redirect"):
            with self.subTest(path=path):
                status, kind, body = self.page(path)
                self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
                self.assertIn("methodId: 'closeWebView'", body)
                self.assertIn("methodId: 'parent_pin', body: {success: 1}", body)

    def test_every_login_state_request_gets_a_new_state(self):
        states = [self.server.api("GET", "/app/v1/login/state", {"url": "/"})[1]["data"]["state"]
                  for _ in range(2)]
        self.assertTrue(all(states))
        self.assertNotEqual(states[0], states[1])

    def test_expired_name_answers_with_an_expired_certificate_of_the_same_ca(self):
        port = self.server.ready["ports"]["https"]
        with socket.create_connection(("127.0.0.1", port), timeout=30) as raw:
            with self.assertRaises(ssl.SSLCertVerificationError) as refused:
                self.server.context.wrap_socket(raw, server_hostname="expired.localhost")
        self.assertEqual(refused.exception.verify_code, 10)  # X509_V_ERR_CERT_HAS_EXPIRED
        # Without the date check the same CA and name verify.
        context = ssl.create_default_context(cafile=self.server.ready["ca"])
        context.verify_flags |= ssl.VERIFY_X509_STRICT
        context.check_hostname = True
        with socket.create_connection(("127.0.0.1", port), timeout=30) as raw:
            with context.wrap_socket(raw, server_hostname="localhost") as tls:
                self.assertTrue(tls.getpeercert())


if __name__ == "__main__":
    unittest.main()

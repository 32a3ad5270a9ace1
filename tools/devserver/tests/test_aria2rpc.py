#!/usr/bin/python3
"""The aria2 RPC stand-in: default answers, scripted values, faults and raw bodies, held answers,
per-GID status sequences and the call record."""

import http.client
import os
import sys
import threading
import unittest
import xmlrpc.client

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

from test_webapi import ServerTestCase  # noqa: E402
from roles.aria2rpc import to_json, xml_value  # noqa: E402


def method_call(method, params):
    """A call body written with the role's own value forms, which know <i8>."""
    return "<methodCall><methodName>{}</methodName><params>{}</params></methodCall>".format(
        method, "".join("<param>{}</param>".format(xml_value(to_json(p))) for p in params))


class Aria2RpcTest(ServerTestCase):
    resets = ("aria2rpc.reset",)

    def post(self, body):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.ready["ports"]["http"],
                                                timeout=30)
        connection.request("POST", "/rpc", body, {"Content-Type": "text/xml"})
        reply = connection.getresponse()
        result = reply.status, reply.read()
        connection.close()
        return result

    def call(self, method, *params):
        """The parsed answer; a fault raises xmlrpc.client.Fault."""
        status, body = self.post(method_call(method, params))
        self.assertEqual(status, 200)
        return xmlrpc.client.loads(body, use_builtin_types=True)[0][0]

    def script(self, method, reply, count=1):
        self.server.command(cmd="aria2rpc.script", method=method, reply=reply, count=count)

    def test_defaults_answer_like_aria2(self):
        self.assertEqual(self.call("aria2.getVersion")["version"], "1.36.0")
        first = self.call("aria2.addUri", "token:s", ["http://h/a"], {"dir": "d"})
        second = self.call("aria2.addUri", ["http://h/b"], {})
        self.assertEqual((first, second), ("0000000000000001", "0000000000000002"))
        self.assertEqual(self.call("aria2.tellStatus", first, ["gid", "status"]),
                         {"gid": first, "status": "active"})
        for method in ("aria2.pauseAll", "aria2.unpauseAll", "aria2.forceShutdown",
                       "aria2.changeGlobalOption"):
            self.assertEqual(self.call(method), "OK", method)
        self.assertEqual(self.call("aria2.forceRemove", first), first)
        with self.assertRaises(xmlrpc.client.Fault) as caught:
            self.call("aria2.tellStatus", "00000000000000ff", ["gid"])
        self.assertEqual(caught.exception.faultCode, 1)
        self.assertEqual(caught.exception.faultString, "GID 00000000000000ff is not found")
        with self.assertRaises(xmlrpc.client.Fault):
            self.call("system.unknown")

    def test_scripted_values_faults_counts_and_raw_bodies(self):
        value = {"n": 7, "big": 2 ** 40, "yes": True, "x": {"$double": 2.5}, "s": "a<b&c",
                 "raw": {"$base64": "AAEC"}, "list": [1, "two"], "none": None}
        self.script("aria2.getVersion", {"value": value}, count=2)
        expected = dict(value, x=2.5, raw=b"\x00\x01\x02")
        self.assertEqual(self.call("aria2.getVersion"), expected)
        self.assertEqual(self.call("aria2.getVersion"), expected)
        self.assertEqual(self.call("aria2.getVersion")["version"], "1.36.0", "count used up")

        self.script("aria2.pauseAll", {"fault": {"code": 1, "message": "Unauthorized"}}, count=-1)
        for _ in range(3):
            with self.assertRaises(xmlrpc.client.Fault) as caught:
                self.call("aria2.pauseAll")
            self.assertEqual((caught.exception.faultCode, caught.exception.faultString),
                             (1, "Unauthorized"))

        self.script("aria2.unpauseAll", {"body": "<methodResponse><params>", "status": 200})
        self.script("aria2.unpauseAll", {"body": "gone", "status": 500})
        status, body = self.post(xmlrpc.client.dumps((), "aria2.unpauseAll"))
        self.assertEqual((status, body), (200, b"<methodResponse><params>"))
        self.assertEqual(self.post(xmlrpc.client.dumps((), "aria2.unpauseAll")), (500, b"gone"))
        self.assertEqual(self.post(b"not xml")[0], 400)

    def test_echo_returns_the_params_without_the_token(self):
        self.script("echo", {"echo": True})
        params = ("token:s", 1, 2 ** 33, False, 0.5, "text", b"\xff", {"k": [1]}, [])
        self.assertEqual(self.call("echo", *params), list(params[1:]))

    def test_status_sequences_advance_per_gid_and_repeat_the_last(self):
        self.server.command(cmd="aria2rpc.status", gid="00000000000000aa", sequence=[
            {"status": "active", "totalLength": 100, "completedLength": 10, "downloadSpeed": 5},
            {"status": "error", "errorCode": 9, "errorMessage": "disk full"}])
        self.server.command(cmd="aria2rpc.status", gid="*", sequence=[{"status": "complete"}])
        keys = ["gid", "status", "totalLength", "completedLength", "downloadSpeed", "errorCode",
                "errorMessage"]
        first = self.call("aria2.tellStatus", "token:s", "00000000000000aa", keys)
        self.assertEqual(first, {"gid": "00000000000000aa", "status": "active",
                                 "totalLength": "100", "completedLength": "10",
                                 "downloadSpeed": "5", "errorCode": "0", "errorMessage": ""})
        for _ in range(2):
            later = self.call("aria2.tellStatus", "00000000000000aa", keys)
            self.assertEqual((later["status"], later["errorCode"], later["errorMessage"]),
                             ("error", "9", "disk full"))
        self.assertEqual(self.call("aria2.tellStatus", "00000000000000bb", ["status"]),
                         {"status": "complete"})

    def test_held_answer_waits_for_its_gate_named_by_the_first_param(self):
        self.script("aria2.tellStatus", {"hold": "status-{0}"})
        result = []
        thread = threading.Thread(target=lambda: result.append(
            self.call("aria2.tellStatus", "token:s", "0000000000000001", ["status"])))
        self.server.command(cmd="aria2rpc.status", gid="0000000000000001",
                            sequence=[{"status": "paused"}])
        thread.start()
        self.server.command(cmd="wait_held", gate="status-0000000000000001")
        calls = self.server.command(cmd="aria2rpc.calls")["calls"]
        self.assertEqual([c["answered"] for c in calls], [False])
        self.server.command(cmd="release", gate="status-0000000000000001")
        thread.join(30)
        self.assertEqual(result, [{"status": "paused"}])

    def test_every_call_is_recorded_with_its_params(self):
        self.call("aria2.addUri", "token:s", ["http://h/a b"], {"dir": "d", "split": "1"})
        self.call("aria2.getVersion", "token:s")
        self.call("aria2.changeGlobalOption", {"max-overall-download-limit": "300000"})
        calls = self.server.command(cmd="aria2rpc.calls")["calls"]
        self.assertEqual([(c["method"], c["params"]) for c in calls], [
            ("aria2.addUri", ["token:s", ["http://h/a b"], {"dir": "d", "split": "1"}]),
            ("aria2.getVersion", ["token:s"]),
            ("aria2.changeGlobalOption", [{"max-overall-download-limit": "300000"}])])
        only = self.server.command(cmd="aria2rpc.calls", method="aria2.getVersion")["calls"]
        self.assertEqual(len(only), 1)
        self.server.command(cmd="aria2rpc.reset")
        self.assertEqual(self.server.command(cmd="aria2rpc.calls")["calls"], [])
        self.assertEqual(self.call("aria2.addUri", ["u"], {}), "0000000000000001")


class ValueFormsTest(unittest.TestCase):
    def test_json_forms_and_xml_values_agree(self):
        for value in (0, -2 ** 31, 2 ** 31, True, "x", None, [1, [2]], {"a": {"b": "c"}}):
            with self.subTest(value=value):
                text = "<params><param>{}</param></params>".format(xml_value(value))
                parsed = xmlrpc.client.loads("<methodResponse>{}</methodResponse>".format(text),
                                             use_builtin_types=True)[0][0]
                self.assertEqual(to_json(parsed), value)
        self.assertIn("<i8>5</i8>", xml_value({"$i8": 5}))
        self.assertIn("<double>1.0</double>", xml_value({"$double": 1}))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""The push gateway role: the upgrade, the websocket token check, what it records (query, ping
payloads, texts), pushes, closes, pongs on and off, and the reset."""

import json
import os
import socket
import struct
import sys
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_webapi import ServerTestCase  # noqa: E402

TEXT, CLOSE, PING, PONG = 1, 8, 9, 10


class WsClient:
    """A small RFC 6455 client: masked frames out, whole frames in."""

    def __init__(self, server, query):
        raw = socket.create_connection(("127.0.0.1", server.ready["ports"]["https"]), timeout=30)
        self.sock = server.context.wrap_socket(raw, server_hostname="localhost")
        key = "dGhlIHNhbXBsZSBub25jZQ=="  # the sample key of RFC 6455
        self.sock.sendall(("GET /ws?{} HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Key: {}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").format(query, key).encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            self.buffer += self.sock.recv(4096)
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        self.status = int(head.split()[1])
        self.accept = dict(line.split(": ", 1) for line in head.decode().split("\r\n")[1:]).get(
            "Sec-WebSocket-Accept")

    def send(self, opcode, payload):
        mask = os.urandom(4)
        head = bytes([0x80 | opcode, 0x80 | len(payload)])
        self.sock.sendall(head + mask + bytes(c ^ mask[i % 4] for i, c in enumerate(payload)))

    def _take(self, size):
        while len(self.buffer) < size:
            data = self.sock.recv(65536)
            if not data:
                raise EOFError("connection closed")
            self.buffer += data
        data, self.buffer = self.buffer[:size], self.buffer[size:]
        return data

    def receive(self):
        first, second = self._take(2)
        size = second & 0x7F
        if size == 126:
            size = struct.unpack(">H", self._take(2))[0]
        elif size == 127:
            size = struct.unpack(">Q", self._take(8))[0]
        if second & 0x80:
            raise ValueError("a server frame is never masked")
        return first & 0x0F, self._take(size)

    def close(self):
        self.sock.close()


class PushGatewayTest(ServerTestCase):
    resets = ("webapi.reset", "sdkaccount.reset", "pushgateway.reset")

    def setUp(self):
        super().setUp()
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.close()

    def connect(self, token):
        client = WsClient(self.server, "token=" + urllib.parse.quote(token, safe=""))
        self.clients.append(client)
        self.assertEqual(client.status, 101)
        self.assertEqual(client.accept, "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=")
        return client

    def ws_token(self):
        self.server.sign_in()
        return self.server.api("GET", "/app/v1/login/ws_token")[1]["data"]["ws_token"]

    def records(self):
        return self.server.command(cmd="pushgateway.connections")["connections"]

    def test_a_token_not_issued_for_a_live_session_gets_code_1001_and_stays_open(self):
        token = self.ws_token()
        self.server.api("POST", "/app/v1/login/logout")  # the session behind it ends
        for name, bad in (("made-up", "ws-made-up"), ("session-ended", token), ("empty", "")):
            with self.subTest(name):
                client = self.connect(bad)
                opcode, payload = client.receive()
                envelope = json.loads(payload)
                self.assertEqual((opcode, envelope["code"]), (TEXT, 1001))
                self.assertTrue(envelope["data"])
                client.send(TEXT, b'{"still":"open"}')
        self.server.command(cmd="pushgateway.wait", what="texts", count=3)
        self.assertEqual([r["user_id"] for r in self.records()], [None, None, None])

    def test_records_query_pings_and_texts_and_answers_pings_until_pongs_are_off(self):
        token = self.ws_token() + "+&#"  # never valid, but recorded as the client sent it
        valid = self.ws_token()
        client = self.connect(valid)
        client.send(PING, b'{"x_request_time":5}')
        self.assertEqual(client.receive(), (PONG, b'{"x_request_time":5}'))
        client.send(TEXT, b'{"data":{"message_id":"m1"},"msg_type":1}')
        self.server.command(cmd="pushgateway.pongs", on=False)
        client.send(PING, b'{"last_time":5,"x_request_time":6}')
        self.server.command(cmd="pushgateway.wait", what="pings", count=2)
        self.server.command(cmd="pushgateway.pongs", on=True)
        client.send(PING, b"3")
        self.assertEqual(client.receive(), (PONG, b"3"), "the withheld pong never came")
        record = self.records()[0]
        self.assertEqual((record["user_id"], record["token"]), ("1001", valid))
        self.assertEqual(record["pings"], ['{"x_request_time":5}',
                                           '{"last_time":5,"x_request_time":6}', "3"])
        self.assertEqual(record["texts"], ['{"data":{"message_id":"m1"},"msg_type":1}'])

        odd = self.connect(token)
        self.assertEqual(json.loads(odd.receive()[1])["code"], 1001)
        self.assertEqual(self.records()[1]["token"], token, "the query is decoded once")

    def test_push_to_one_user_or_to_all_then_close_with_a_code(self):
        player = self.connect(self.ws_token())
        stranger = self.connect("ws-not-valid")
        self.assertEqual(json.loads(stranger.receive()[1])["code"], 1001)
        envelope = {"code": 200, "event_type": 1, "message_id": "a", "data": {"user_id": "9"}}
        sent = self.server.command(cmd="pushgateway.push", envelope=envelope, user_id="1001")
        self.assertEqual(sent["sent"], 1)
        self.assertEqual(json.loads(player.receive()[1]), envelope)
        self.assertEqual(self.server.command(cmd="pushgateway.push", text="raw")["sent"], 2)
        self.assertEqual(player.receive(), (TEXT, b"raw"))
        self.assertEqual(stranger.receive(), (TEXT, b"raw"))

        self.server.command(cmd="pushgateway.close", code=4001, user_id="1001")
        self.assertEqual(player.receive(), (CLOSE, struct.pack(">H", 4001)))
        player.send(CLOSE, struct.pack(">H", 4001))
        self.server.command(cmd="pushgateway.wait", what="closed", count=1)
        self.assertEqual([(r["open"], r["close_code"]) for r in self.records()],
                         [(False, 4001), (True, None)])

        self.server.command(cmd="pushgateway.reset")
        with self.assertRaises(EOFError):
            stranger.receive()
        self.assertEqual(self.records(), [])

    def test_not_an_upgrade_is_refused(self):
        status, _, _ = self.server.call("GET", "/ws", {"token": "x"})
        self.assertEqual(status, 400)


if __name__ == "__main__":
    unittest.main()

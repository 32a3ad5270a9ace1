"""The push gateway: GET "/ws" upgraded to a websocket (RFC 6455, written here on the standard
library so that every ping payload is seen), on the HTTPS listener.

The query's "token" must be a websocket token that the web API issued for a session that is still
signed in; any other token keeps the connection and gets one envelope with code 1001. Each
connection records its handshake query, every ping payload and every text frame.

Control commands:
  pushgateway.push {text | envelope, user_id?}   a text frame (an envelope is sent as its JSON) to
                                                 the open connections of one user, or of all
                                                 (answers {sent})
  pushgateway.close {code?, reason?, user_id?}   a close frame (default 1000) on those connections
  pushgateway.pongs {on}                         answer pings with pongs, or not (default on)
  pushgateway.connections                        {connections: [{id, user_id, query, token, open,
                                                 pings, texts, close_code}]}
  pushgateway.wait {what, count, timeout?}       waits until the count of "connections",
                                                 "closed", "pings" or "texts" (over all
                                                 connections) reaches count
  pushgateway.reset                              drops every connection and record; pongs on
"""

import base64
import hashlib
import os
import select
import socket
import struct
import json
import threading
import urllib.parse

from server import Response, log

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
TEXT, BINARY, CLOSE, PING, PONG, CONTINUATION = 1, 2, 8, 9, 10, 0
MESSAGE_LIMIT = 1024 * 1024
TOKEN_REFUSED = 1001


def frame(opcode, payload=b""):
    """One unmasked final frame, as a server sends it."""
    head = bytes([0x80 | opcode])
    size = len(payload)
    if size < 126:
        head += bytes([size])
    elif size < 65536:
        head += bytes([126]) + struct.pack(">H", size)
    else:
        head += bytes([127]) + struct.pack(">Q", size)
    return head + payload


class FrameReader:
    """Client frames from a byte stream: (fin, opcode, payload); masks are required."""

    def __init__(self):
        self._buffer = b""

    def feed(self, data):
        self._buffer += data

    def next(self):
        b = self._buffer
        if len(b) < 2:
            return None
        fin, opcode, masked, size = b[0] & 0x80, b[0] & 0x0F, b[1] & 0x80, b[1] & 0x7F
        position = 2
        if size == 126:
            if len(b) < 4:
                return None
            size, position = struct.unpack(">H", b[2:4])[0], 4
        elif size == 127:
            if len(b) < 10:
                return None
            size, position = struct.unpack(">Q", b[2:10])[0], 10
        if not masked:
            raise ValueError("client frame without mask")
        if size > MESSAGE_LIMIT:
            raise ValueError("frame larger than {} bytes".format(MESSAGE_LIMIT))
        if len(b) < position + 4 + size:
            return None
        mask = b[position:position + 4]
        data = b[position + 4:position + 4 + size]
        self._buffer = b[position + 4 + size:]
        return bool(fin), opcode, bytes(c ^ mask[i % 4] for i, c in enumerate(data))


class Connection:
    def __init__(self, gateway, number, query, user_id):
        self.gateway = gateway
        self.id = number
        self.sock = None
        self.query = query
        self.token = urllib.parse.parse_qs(query, keep_blank_values=True).get("token", [""])[0]
        self.user_id = user_id
        self.open = True
        self.close_code = None
        self.pings = []
        self.texts = []
        self._outgoing = []
        self._close_sent = False
        self._ended = False
        self._lock = threading.Lock()
        self._wake_read, self._wake_write = os.pipe()

    def record(self):
        return {"id": self.id, "user_id": self.user_id, "query": self.query, "token": self.token,
                "open": self.open, "pings": list(self.pings), "texts": list(self.texts),
                "close_code": self.close_code}

    def send(self, data):
        """Queues bytes for the connection's own thread (one thread speaks TLS on a socket)."""
        with self._lock:
            if self._ended:
                return
            self._outgoing.append(data)
            os.write(self._wake_write, b"x")

    def drop(self):
        self.send(None)

    def _flush(self):
        os.read(self._wake_read, 4096)
        with self._lock:
            pending, self._outgoing = self._outgoing, []
        for data in pending:
            if data is None:
                return False
            self._close_sent = self._close_sent or data[0] & 0x0F == CLOSE
            self.sock.sendall(data)
        return True

    def serve(self, sock):
        self.sock = sock
        reader, message, kind = FrameReader(), b"", None
        self.sock.settimeout(None)
        try:
            while True:
                if not self.sock.pending():
                    ready, _, _ = select.select([self.sock, self._wake_read], [], [])
                    if self._wake_read in ready and not self._flush():
                        return
                    if self.sock not in ready:
                        continue
                data = self.sock.recv(65536)
                if not data:
                    return
                reader.feed(data)
                while (item := reader.next()) is not None:
                    fin, opcode, payload = item
                    if opcode == PING:
                        self.gateway.recorded(self, "pings", payload.decode("utf-8", "replace"))
                        if self.gateway.pongs:
                            self.sock.sendall(frame(PONG, payload))
                    elif opcode == CLOSE:
                        self.close_code = struct.unpack(">H", payload[:2])[0] if payload else 1005
                        if not self._close_sent:  # the client began the closing handshake
                            self.sock.sendall(frame(CLOSE, payload[:2]))
                        return
                    elif opcode in (TEXT, BINARY, CONTINUATION):
                        kind = opcode if opcode != CONTINUATION else kind
                        message += payload
                        if fin:
                            if kind == TEXT:
                                self.gateway.recorded(self, "texts", message.decode("utf-8"))
                            message = b""
        except (OSError, ValueError) as e:
            log("push gateway connection {} ended: {}".format(self.id, e))
        finally:
            self.open = False
            with self._lock:
                self._ended = True
                os.close(self._wake_read)
                os.close(self._wake_write)
            try:
                self.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            self.gateway.recorded(self, None, None)


class PushGateway:
    def __init__(self, devserver):
        self._devserver = devserver
        self._cond = threading.Condition()
        self._connections = []
        self.pongs = True

    def upgrade(self, request):
        headers = request.headers
        key = headers.get("Sec-WebSocket-Key", "")
        if (headers.get("Upgrade", "").lower() != "websocket"
                or "upgrade" not in headers.get("Connection", "").lower()
                or headers.get("Sec-WebSocket-Version") != "13" or not key):
            return Response(400, [("Content-Type", "text/plain")], b"websocket upgrade expected")
        token = request.query_items().get("token", [""])[0]
        user_of = self._devserver.handoffs.get("webapi.ws_token_user")
        user_id = user_of(token) if user_of else None
        accept = base64.b64encode(hashlib.sha1(key.encode() + GUID).digest()).decode()

        # Listed before the answer goes out, so that a client that sees its connection open
        # finds it in the records and reachable by pushes (queued until it is served).
        with self._cond:
            connection = Connection(self, len(self._connections) + 1, request.query, user_id)
            self._connections.append(connection)
            self._cond.notify_all()
        if user_id is None:
            connection.send(frame(TEXT, json.dumps(
                {"code": TOKEN_REFUSED, "msg": "token invalid",
                 "data": {"reason": "the websocket token is not valid"}}).encode()))

        return Response(101, [("Upgrade", "websocket"), ("Connection", "Upgrade"),
                              ("Sec-WebSocket-Accept", accept)], takeover=connection.serve)

    def recorded(self, connection, what, value):
        with self._cond:
            if what is not None:
                getattr(connection, what).append(value)
            self._cond.notify_all()

    def _targets(self, message):
        user_id = message.get("user_id")
        with self._cond:
            return [c for c in self._connections
                    if c.open and (user_id is None or c.user_id == user_id)]

    def push(self, message):
        if "envelope" in message:
            text = json.dumps(message["envelope"], separators=(",", ":"))
        else:
            text = message["text"]
        targets = self._targets(message)
        for connection in targets:
            connection.send(frame(TEXT, text.encode()))
        return {"sent": len(targets)}

    def close(self, message):
        payload = struct.pack(">H", message.get("code", 1000)) + message.get("reason", "").encode()
        targets = self._targets(message)
        for connection in targets:
            connection.send(frame(CLOSE, payload))
        return {"closed": len(targets)}

    def set_pongs(self, message):
        self.pongs = bool(message["on"])
        return {}

    def connections(self, _message):
        with self._cond:
            return {"connections": [c.record() for c in self._connections]}

    def _count(self, what):
        if what == "connections":
            return len(self._connections)
        if what == "closed":
            return sum(1 for c in self._connections if not c.open)
        return sum(len(getattr(c, what)) for c in self._connections)

    def wait(self, message):
        what = message["what"]
        if what not in ("connections", "closed", "pings", "texts"):
            raise ValueError("unknown count {!r}".format(what))
        with self._cond:
            if not self._cond.wait_for(lambda: self._count(what) >= message["count"],
                                       message.get("timeout", 30)):
                raise ValueError("{} stayed at {}".format(what, self._count(what)))
            return {"count": self._count(what)}

    def reset(self, _message):
        with self._cond:
            dropped, self._connections = self._connections, []
            self.pongs = True
        for connection in dropped:
            if connection.open:
                connection.drop()
        return {}


def register(devserver):
    gateway = PushGateway(devserver)
    devserver.router.add("GET", "/ws", gateway.upgrade)
    for name, handler in (("push", gateway.push), ("close", gateway.close),
                          ("pongs", gateway.set_pongs), ("connections", gateway.connections),
                          ("wait", gateway.wait), ("reset", gateway.reset)):
        devserver.commands["pushgateway." + name] = handler

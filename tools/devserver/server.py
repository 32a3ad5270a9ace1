"""Listeners, routing, the request log and scripted replies of the local platform server."""

import array
import base64
import collections
import fcntl
import hashlib
import http.server
import json
import os
import random
import socket
import socketserver
import ssl
import struct
import sys
import tempfile
import termios
import threading
import time
import urllib.parse

import updatekey

LOG_SIZE = 1000
LOG_BYTES = 64 * 1024 * 1024  # what the request log may hold in all (bodies and header lines)
BODY_KEPT = 1024 * 1024
BODY_LIMIT = 8 * 1024 * 1024  # the largest request body, unless a route sets its own
LINE_LIMIT = 65536
DRAIN_SECONDS = 2.0
HOLD_LIMIT = 120.0
BYTES_POOL = 16 * 1024 * 1024
BYTES_CHUNK = 1024 * 1024
HTTPS = ("https",)
BOTH = ("http", "https")


def log(message):
    print("devserver: " + message, file=sys.stderr, flush=True)


class Response:
    """A reply: status, header pairs and a body (bytes, or chunks with their total length).
    `takeover(connection)` (an upgrade) then gets the connection's socket for its own protocol;
    the connection closes when it returns."""

    def __init__(self, status=200, headers=None, body=b"", chunks=None, length=None,
                 takeover=None):
        self.takeover = takeover
        self.status = status
        self.headers = list(headers or [])
        self.body = body
        self.chunks = chunks
        self.length = len(body) if chunks is None else length


# What the catalogue's addresses of this server begin with: the fixed port of scripts/run. A JSON
# reply names the listener its request reached instead (tests run the server on free ports).
CATALOGUE_BASE = b"https://127.0.0.1:18443/"


def local_addresses(request, response):
    host = request.headers.get("Host")
    json_body = dict(response.headers).get("Content-Type", "").startswith("application/json")
    if host and json_body and response.chunks is None:
        response.body = response.body.replace(
            CATALOGUE_BASE, "{}://{}/".format(request.scheme, host).encode())
        response.length = len(response.body)
    return response


def envelope(code, msg, data=None, status=200):
    """The platform's reply envelope {"code","msg","data"} as a JSON response."""
    body = json.dumps({"code": code, "msg": msg, "data": data}).encode()
    return Response(status, [("Content-Type", "application/json")], body)


class Request:
    """What a handler sees of one request."""

    def __init__(self, method, path, query, header_lines, headers, body, local, sni, scheme):
        self.method = method
        self.path = path
        self.query = query
        self.header_lines = header_lines
        self.headers = headers
        self.body = body
        self.local = local
        self.sni = sni
        self.scheme = scheme
        # A spooling route's body: a file of its own, which the handler may move away; the file
        # left after the handler is deleted.
        self.body_file = None
        self.body_size = 0
        self.body_sha256 = ""

    def query_items(self):
        return urllib.parse.parse_qs(self.query, keep_blank_values=True)

    def host_name(self):
        host = self.headers.get("Host", "")
        if host.startswith("["):
            return host[1:host.find("]")]
        return host.rsplit(":", 1)[0] if ":" in host else host


class Route:
    def __init__(self, method, path, handler, prefix, host, schemes, body_limit, fallback,
                 spool):
        self.spool = spool
        self.fallback = fallback
        self.method = method
        self.path = path
        self.handler = handler
        self.prefix = prefix
        self.host = host
        self.schemes = schemes
        self.body_limit = body_limit


class Router:
    """Handlers by method and path (exact, or the longest matching prefix), optionally by Host,
    on the listeners of the route's schemes: HTTPS alone unless a route names plain HTTP too. A
    fallback route (a role's "method not allowed") answers an exact path only when no other
    role has a route of its own there."""

    def __init__(self):
        self._routes = []
        self._lock = threading.Lock()

    def add(self, method, path, handler, prefix=False, host=None, schemes=HTTPS,
            body_limit=BODY_LIMIT, fallback=False, spool=None):
        """`spool`: a folder into which the body is written piece by piece instead of being
        held in memory (Request.body_file)."""
        with self._lock:
            self._routes.append(Route(method.upper(), path, handler, prefix, host,
                                      tuple(schemes), body_limit, fallback, spool))

    def find(self, request):
        """The route that answers `request` (its body need not be read yet), or None."""
        best, best_len, exact_fallback = None, -1, None
        with self._lock:
            routes = list(self._routes)
        for route in routes:
            if (route.method != request.method or request.scheme not in route.schemes
                    or (route.host is not None and route.host != request.host_name())):
                continue
            if route.path == request.path:
                if not route.fallback:
                    return route
                exact_fallback = exact_fallback or route
            elif (route.prefix and request.path.startswith(route.path)
                    and len(route.path) > best_len):
                best, best_len = route, len(route.path)
        return exact_fallback or best


class Gate:
    def __init__(self):
        self.released = threading.Event()
        self.waiting = 0


class Scripts:
    """Queued replies for a method and path, with a count and an optional local address."""

    def __init__(self):
        self._entries = []
        self._gates = collections.defaultdict(Gate)
        self._cond = threading.Condition()

    def add(self, method, path, reply, count=1, local=None):
        with self._cond:
            self._entries.append({"method": method.upper(), "path": path, "reply": reply,
                                  "count": count, "local": local})

    def take(self, method, path, local):
        with self._cond:
            for entry in self._entries:
                if (entry["method"] == method and entry["path"] == path
                        and entry["local"] in (None, local)):
                    entry["count"] -= 1
                    if entry["count"] <= 0:
                        self._entries.remove(entry)
                    return entry["reply"]
        return None

    def clear(self):
        with self._cond:
            self._entries.clear()

    def hold(self, name):
        """Blocks the calling connection at the gate until it is released."""
        with self._cond:
            gate = self._gates[name]
            gate.waiting += 1
            self._cond.notify_all()
        released = gate.released.wait(HOLD_LIMIT)
        with self._cond:
            gate.waiting -= 1
        return released

    def release(self, name):
        with self._cond:
            self._gates[name].released.set()

    def wait_held(self, name, timeout, count=1):
        with self._cond:
            return self._cond.wait_for(lambda: self._gates[name].waiting >= count, timeout)


class RequestLog:
    """The latest requests: at most `size` records and `budget` bytes of kept bodies and header
    lines; the oldest go first."""

    def __init__(self, size=LOG_SIZE, budget=LOG_BYTES):
        self._records = collections.deque()
        self._size = size
        self._budget = budget
        self._held = 0
        self._lock = threading.Lock()
        self._next_id = 1

    @staticmethod
    def _weight(record):
        return (len(record.get("body", "")) + sum(len(line) for line in record["headers"])
                + len(record["path"]) + len(record["query"]))

    def add(self, record):
        weight = self._weight(record)
        with self._lock:
            record["id"] = self._next_id
            self._next_id += 1
            self._records.append((record, weight))
            self._held += weight
            while len(self._records) > self._size or self._held > self._budget:
                self._held -= self._records.popleft()[1]

    def all(self):
        with self._lock:
            return [record for record, _ in self._records]

    def clear(self):
        with self._lock:
            self._records.clear()
            self._held = 0


class BadRequest(Exception):
    """Request framing the server cannot read: answered 400, the connection closed."""


class TooLarge(Exception):
    """A request body above the route's limit: answered 413, the connection closed."""


class _RecordingReader:
    """Keeps the raw lines read through readline(): the request line and the header lines."""

    def __init__(self, raw):
        self._raw = raw
        self.lines = []

    def readline(self, *args):
        line = self._raw.readline(*args)
        self.lines.append(line)
        return line

    def take_lines(self):
        lines, self.lines = self.lines, []
        return [l.rstrip(b"\r\n").decode("latin-1") for l in lines if l.strip()]

    def __getattr__(self, name):
        return getattr(self._raw, name)


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 60

    def setup(self):
        self._reset = False
        self.sni = None
        # Replies go out as headers, then body: without this, each one waits for the client's
        # delayed acknowledgement (40 ms on Linux) before its body leaves.
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        context = self.server.tls_context
        if context is not None:
            self.request.settimeout(self.timeout)
            self.request = context.wrap_socket(self.request, server_side=True)
            self.sni = getattr(self.request, "zg_sni", None)
        super().setup()
        self.rfile = _RecordingReader(self.rfile)

    def finish(self):
        if self._reset:
            return
        try:
            super().finish()
        except OSError:
            pass

    def log_message(self, format, *args):
        pass

    def _declared_length(self):
        """The one Content-Length, as a number; 0 when there is none."""
        values = {v.strip() for v in self.headers.get_all("Content-Length") or []}
        if not values:
            return 0
        if len(values) > 1:
            raise BadRequest("conflicting Content-Length headers")
        value = values.pop()
        if not value.isdigit() or not value.isascii():
            raise BadRequest("Content-Length is not a decimal number: {!r}".format(value))
        return int(value)

    def _line(self):
        line = self.rfile.readline(LINE_LIMIT + 1)
        if len(line) > LINE_LIMIT:
            raise BadRequest("line longer than {} bytes".format(LINE_LIMIT))
        if not line.endswith(b"\n"):
            raise BadRequest("connection ended inside the body")
        return line

    def _read_chunked(self, limit):
        parts, total = [], 0
        while True:
            field = self._line().split(b";")[0].strip()
            if not field or any(c not in b"0123456789abcdefABCDEF" for c in field):
                raise BadRequest("bad chunk size: {!r}".format(field.decode("latin-1")))
            size = int(field, 16)
            if size == 0:
                break
            total += size
            if total > limit:
                raise TooLarge(limit)
            part = self.rfile.read(size)
            if len(part) != size:
                raise BadRequest("connection ended inside a chunk")
            parts.append(part)
            if self._line().strip():
                raise BadRequest("chunk data longer than its size")
        for _ in range(100):  # trailer lines, up to the empty line
            if not self._line().strip():
                break
        else:
            raise BadRequest("too many trailer lines")
        self.rfile.take_lines()
        return b"".join(parts)

    def _read_body(self, limit):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            return self._read_chunked(limit)
        length = self._declared_length()
        if length > limit:
            raise TooLarge(limit)
        body = self.rfile.read(length)
        if len(body) != length:
            raise BadRequest("connection ended inside the body")
        return body

    def _spool_body(self, request, limit, folder):
        """Writes the body to a new file in `folder`, a piece at a time."""
        chunked = "chunked" in self.headers.get("Transfer-Encoding", "").lower()
        pieces = [self._read_chunked(limit)] if chunked else None
        left = 0 if chunked else self._declared_length()
        if left > limit:
            raise TooLarge(limit)
        os.makedirs(folder, exist_ok=True)
        handle, path = tempfile.mkstemp(prefix="body-", dir=folder)
        hasher, size = hashlib.sha256(), 0
        try:
            with os.fdopen(handle, "wb") as out:
                while pieces or left:
                    piece = pieces.pop() if pieces else self.rfile.read(min(left, 1 << 20))
                    if not piece and left:
                        raise BadRequest("connection ended inside the body")
                    left = max(left - len(piece), 0)
                    hasher.update(piece)
                    out.write(piece)
                    size += len(piece)
        except BaseException:
            os.unlink(path)
            raise
        request.body_file, request.body_size = path, size
        request.body_sha256 = hasher.hexdigest()

    def _dispatch(self):
        server = self.server.devserver
        header_lines = self.rfile.take_lines()[1:]
        # The target as the request line carries it: the handler's own `path` folds leading
        # slashes ("//sdk/x" becomes "/sdk/x"), and a test must see what the client sent.
        target = self.requestline.split()[1].partition("#")[0]
        path, _, query = target.partition("?")
        local = self.connection.getsockname()[0]
        request = Request(self.command, path, query, header_lines, self.headers, b"", local,
                          self.sni, "https" if self.server.tls_context else "http")
        route = server.router.find(request)
        try:
            if route is not None and route.spool:
                self._spool_body(request, route.body_limit, route.spool)
            else:
                request.body = self._read_body(route.body_limit if route else BODY_LIMIT)
        except (BadRequest, TooLarge) as e:
            bad = isinstance(e, BadRequest)
            response = envelope(400 if bad else 413,
                                str(e) if bad else "body larger than {} bytes".format(e.args[0]),
                                None, 400 if bad else 413)
            response.headers.append(("Connection", "close"))
            self.close_connection = True
            record = self._record(request)
            record["replyStatus"] = response.status
            server.requests.add(record)
            self._send(response)
            self._drain()
            return
        record = self._record(request)
        server.requests.add(record)

        reply = server.scripts.take(request.method, request.path, local)
        if reply is not None:
            if "hold" in reply and not server.scripts.hold(reply["hold"]):
                log("gate {} was not released".format(reply["hold"]))
            if reply.get("reset"):
                self._drop_spooled(request)
                self._reset_connection()
                return
            response = (self._route(route, request) if reply.get("route")
                        else scripted_response(reply))
        else:
            response = self._route(route, request)
        response = local_addresses(request, response)
        self._drop_spooled(request)
        record["replyStatus"] = response.status
        record["replyHeaders"] = [list(h) for h in response.headers]
        if reply is not None and "resetAfter" in reply:
            self._send_cut(response, int(reply["resetAfter"]))
            return
        if response.takeover is None:
            self._send(response)
            return
        # Taken over even when the answer cannot go out (the client went away meanwhile): the
        # protocol then finds the socket gone and ends, and records its end.
        self.close_connection = True
        try:
            self._send(response)
            self.wfile.flush()
        finally:
            response.takeover(self.connection)

    @staticmethod
    def _drop_spooled(request):
        if request.body_file is not None and os.path.exists(request.body_file):
            os.unlink(request.body_file)

    @staticmethod
    def _route(route, request):
        if route is None:
            return envelope(404, "not found", None, 404)
        try:
            return route.handler(request)
        except Exception as e:  # a broken handler answers 500, the server goes on
            log("handler for {} {} failed: {!r}".format(request.method, request.path, e))
            return envelope(500, "devserver handler failed", None, 500)

    def _record(self, request):
        body, size = request.body, len(request.body)
        if request.body_file is not None:
            size = request.body_size
            if size <= BODY_KEPT:
                with open(request.body_file, "rb") as spooled:
                    body = spooled.read()
        record = {"method": request.method, "path": request.path, "query": request.query,
                  "headers": request.header_lines, "bodySize": size,
                  "local": request.local, "localPort": self.connection.getsockname()[1],
                  "sni": request.sni, "scheme": request.scheme}
        if size > BODY_KEPT:
            record["bodySha256"] = (request.body_sha256 if request.body_file is not None
                                    else hashlib.sha256(request.body).hexdigest())
        else:
            record["body"] = base64.b64encode(body).decode()
        return record

    def _drain(self):
        """Reads what the client still sends, for a moment, so that closing the connection with
        unread bytes does not reset it before the client has read the answer."""
        deadline = time.monotonic() + DRAIN_SECONDS
        try:
            while deadline > time.monotonic():
                self.connection.settimeout(deadline - time.monotonic())
                if not self.connection.recv(65536):
                    break
        except OSError:
            pass

    def _reset_connection(self):
        self._reset = True
        self.close_connection = True
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()

    def _send_cut(self, response, at):
        """The answer's status line and headers, with the whole body's length, then the first
        `at` bytes of the body; once the client has them (or after DRAIN_SECONDS), the connection
        is reset."""
        body = response.body if response.chunks is None else b"".join(response.chunks)
        headers = [h for h in response.headers if h[0].lower() != "content-length"]
        self._send(Response(response.status, headers + [("Content-Length", str(len(body)))],
                            body[:max(at, 0)]))
        self.wfile.flush()
        # A reset drops what the system still holds to send: wait until the client took it.
        deadline = time.monotonic() + DRAIN_SECONDS
        unsent = array.array("i", [0])
        while time.monotonic() < deadline:
            fcntl.ioctl(self.connection.fileno(), termios.TIOCOUTQ, unsent)
            if unsent[0] == 0:
                break
            time.sleep(0.01)
        self._reset_connection()

    def _send(self, response):
        self.send_response(response.status)
        names = {name.lower() for name, _ in response.headers}
        for name, value in response.headers:
            self.send_header(name, value)
        if "content-length" not in names and response.status != 101:
            self.send_header("Content-Length", str(response.length))
        self.end_headers()
        if self.command == "HEAD":
            return
        if response.chunks is None:
            self.wfile.write(response.body)
        else:
            for chunk in response.chunks:
                self.wfile.write(chunk)

    def __getattr__(self, name):
        if name.startswith("do_"):
            return self._dispatch
        raise AttributeError(name)


def scripted_response(reply):
    if "json" in reply:
        body = json.dumps(reply["json"]).encode()
    elif "bodyBase64" in reply:
        body = base64.b64decode(reply["bodyBase64"])
    else:
        body = reply.get("body", "").encode()
    return Response(reply.get("status", 200), [tuple(h) for h in reply.get("headers", [])], body)


class _Listener(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def __init__(self, address, devserver, tls_context):
        self.devserver = devserver
        self.tls_context = tls_context
        super().__init__(address, _Handler, bind_and_activate=True)

    def process_request(self, request, client_address):
        self.devserver.count_connection(self.server_address[1])
        super().process_request(request, client_address)

    def server_bind(self):
        # Plain TCP bind; HTTPServer's own looks the host name up, which is not wanted here.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if not isinstance(error, (ssl.SSLError, ConnectionError, TimeoutError)):
            log("connection from {} failed: {!r}".format(client_address, error))


class PortBusy(Exception):
    pass


class DevServer:
    """The listeners and what they share: router, request log, scripts, control commands, and the
    hand-offs through which one role offers an operation to another (by name)."""

    def __init__(self, cert_paths, settings, sources=None):
        self.settings = settings
        self.cert_paths = cert_paths
        self.update_key = updatekey.UpdateKey(cert_paths.state_dir)
        self.offer_update = False  # the start-up configuration offers the update package
        self.sources = dict(sources or {})  # name -> file whose bytes content may take
        self.clip_cache = os.path.join(cert_paths.state_dir, "clips")  # the background clip's
        self.router = Router()
        self.requests = RequestLog()
        self.scripts = Scripts()
        self.commands = {}
        self.handoffs = {}
        self.sni_contexts = {}  # server name -> the TLS context that answers it
        self.ports = {}
        self._listeners = []
        self._blockers = []
        self._tls = self._tls_context()
        self._pool = memoryview(random.Random().randbytes(BYTES_POOL))
        self._digests = {}
        self._digest_lock = threading.Lock()
        self._connections = {}
        self._connections_lock = threading.Lock()
        self.router.add("GET", "/__devserver/bytes", self._bytes, schemes=BOTH)

    def _tls_context(self):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.cert_paths.server_cert, self.cert_paths.server_key)

        def remember_sni(sock, name, _context):
            sock.zg_sni = name
            if name in self.sni_contexts:
                sock.context = self.sni_contexts[name]

        context.sni_callback = remember_sni
        return context

    # Listeners ---------------------------------------------------------------------------------

    def _listen(self, address, port, tls):
        """Starts listening; returns the port and a function that undoes it."""
        try:
            listener = _Listener((address, port), self, self._tls if tls else None)
        except OSError as e:
            raise PortBusy("port {} on {} is busy: {}".format(port, address, e.strerror)) from e
        self._listeners.append(listener)

        def undo():
            self._listeners.remove(listener)
            listener.server_close()

        return listener.server_address[1], undo

    def _reserve(self, address, port):
        """Binds without listening, so that connections to the port are refused and nobody else
        can listen there. Returns the port and a function that undoes it."""
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        # The test fixture may hold the port bound the same way between two servers.
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            sock.bind((address, port))
        except OSError as e:
            sock.close()
            raise PortBusy("port {} on {} is busy: {}".format(port, address, e.strerror)) from e
        self._blockers.append(sock)

        def undo():
            self._blockers.remove(sock)
            sock.close()

        return sock.getsockname()[1], undo

    def _pair(self, port, first, second):
        """Runs `first` on 127.0.0.1 and `second` on 127.0.0.2 at one port (0: a free one)."""
        for _ in range(50):
            chosen, undo = first("127.0.0.1", port)
            try:
                second("127.0.0.2", chosen)
                return chosen
            except PortBusy:
                undo()
                if port != 0:
                    raise
        raise PortBusy("no port is free on both 127.0.0.1 and 127.0.0.2")

    def listen(self, https_port, pinned_port, http_port):
        """HTTPS on 127.0.0.1 and 127.0.0.2; the pinned-only HTTPS port on 127.0.0.2 alone (the
        same port on 127.0.0.1 refuses connections); plain HTTP on 127.0.0.1."""
        https = lambda address, port: self._listen(address, port, True)
        self.ports["https"] = self._pair(https_port, https, https)
        self.ports["pinned"] = self._pair(pinned_port, self._reserve, https)
        self.ports["http"], _ = self._listen("127.0.0.1", http_port, False)
        for listener in self._listeners:
            threading.Thread(target=listener.serve_forever, daemon=True).start()

    def ready_line(self):
        return {"ready": True, "ports": self.ports,
                "addresses": {"https": ["127.0.0.1", "127.0.0.2"], "pinned": ["127.0.0.2"],
                              "http": ["127.0.0.1"]},
                "ca": self.cert_paths.ca_cert, "state": self.cert_paths.state_dir,
                "updateKey": self.update_key.public_path}

    def count_connection(self, port):
        with self._connections_lock:
            self._connections[port] = self._connections.get(port, 0) + 1

    def connections(self):
        """Connections accepted so far, per listening port."""
        with self._connections_lock:
            return {str(port): count for port, count in self._connections.items()}

    # Built-in routes ---------------------------------------------------------------------------

    def _bytes(self, request):
        """N pseudo-random bytes (size=N; seed=S gives the same bytes again), with their SHA-256
        in the header X-Devserver-Sha256. The bytes are slices of a random pool, so that the
        server is not what limits a transfer."""
        query = request.query_items()

        def number(name, default):
            text = query.get(name, [None])[0]
            if text is None:
                return default
            if not (text.isascii() and text.isdigit()):
                raise ValueError("{} must be a non-negative decimal number".format(name))
            return int(text)

        try:
            size = number("size", 0)
            seed = number("seed", None)
        except ValueError as e:
            return envelope(400, str(e), None, 400)
        if seed is None:
            seed = random.getrandbits(32)

        def chunks():
            for index, offset in enumerate(range(0, size, BYTES_CHUNK)):
                start = (seed + index * 1048573) % (len(self._pool) - BYTES_CHUNK)
                yield self._pool[start:start + min(BYTES_CHUNK, size - offset)]

        key = (size, seed)
        with self._digest_lock:
            digest = self._digests.get(key)
        if digest is None:
            hasher = hashlib.sha256()
            for chunk in chunks():
                hasher.update(chunk)
            digest = hasher.hexdigest()
            if "seed" in query:  # asked for again: keep the digest, so the reply starts at once
                with self._digest_lock:
                    self._digests[key] = digest
        return Response(200, [("Content-Type", "application/octet-stream"),
                              ("X-Devserver-Sha256", digest)],
                        chunks=chunks(), length=size)

    # Control -----------------------------------------------------------------------------------

    def command(self, message):
        name = message.get("cmd")
        if name == "requests":
            return {"requests": self.requests.all()}
        if name == "clear":
            self.requests.clear()
            self.scripts.clear()
            return {}
        if name == "script":
            self.scripts.add(message["method"], message["path"], message["reply"],
                             message.get("count", 1), message.get("local"))
            return {}
        if name == "release":
            self.scripts.release(message["gate"])
            return {}
        if name == "connections":
            return {"connections": self.connections()}
        if name == "wait_held":
            if not self.scripts.wait_held(message["gate"], message.get("timeout", 30),
                                          message.get("count", 1)):
                raise ValueError("nothing waits at gate " + message["gate"])
            return {}
        if name in self.commands:
            return self.commands[name](message)
        raise ValueError("unknown command {!r}".format(name))

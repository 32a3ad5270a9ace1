"""The content delivery network: the generated content tree under "/cdn/" and a folder of plain
files under "/cdn/files/", from the primary listeners and any number of backup listeners, with
byte ranges (206, 416), per-object faults and counters, and signed addresses for a prefix.

Control commands:
  content.generate {description | name, overrides, scheme, host, base, trees}
        generate content (content.py; a description, or the name of a ready-made one with
        top-level overrides) into the state folder, with the plain trees of its versions (unless
        "trees" is false), serve it and hand its table to the distribution role. The server's
        --source files are the description's "sources" unless it names its own. Object
        addresses begin with "base" when given (e.g. another server that serves the written
        folder), else with this server's "/cdn" on the listener of "scheme" (http, https) under
        "host". Answers {table, report, dir, base}.
  cdn.files {dir}                               serve the folder "dir" (its files, at any depth)
                                                as the objects "files/<path>"; answers {base}
                                                for plain HTTP and {httpsBase}
  cdn.signed {prefix}                           objects whose path begins with "prefix" need a
                                                signed address: "key1" = MD5 of the setting
                                                secret/cdnSignKey, the percent-decoded path
                                                ("/cdn/...") and "key2", in lowercase hex; "key2"
                                                = the expiry in hexadecimal seconds since 1970,
                                                still in the future. Otherwise 403.
  cdn.backup {tls}                              one more listener on 127.0.0.1; answers {port}
  cdn.fault {object, ...}                       for the object (path below "/cdn/"), the next
                                                "times" requests (default 1, -1 always), only on
                                                the listener of "port" when given: "status" (an
                                                error reply), "error_body" (that JSON value with
                                                status 200), "hold" (wait at that gate until it
                                                is released, then serve), "stall_after" n bytes,
                                                "truncate_at" n bytes, "alter_at" (one byte
                                                flipped)
  cdn.delay {seconds}                           every answer of an object waits that long before
                                                it is served (0: none)
  cdn.counters {object}                         {requests, bytes} of one object; without
                                                "object": {counters} per object, {kinds} summed
                                                per kind (manifest, head, cross, chunk) and
                                                {chunks} per chunk id
  cdn.reset                                     forget faults, counters, signed prefixes and the
                                                delay, release stalls
"""

import hashlib
import hmac
import json
import os
import re
import threading
import time
import urllib.parse

import byteranges
import content
from server import BOTH, Response, log

PREFIX = "/cdn/"
FILES = "files"  # the first element of a plain file's object name
STALL_LIMIT = 120.0
PIECE = 64 * 1024
FAULT_KEYS = ("status", "error_body", "hold", "stall_after", "truncate_at", "alter_at", "port")
# Object kinds by their place in the generated tree.
KINDS = (("manifest", re.compile(r"^[^/]+/[^/]+/manifest\.json$")),
         ("head", re.compile(r"^[^/]+/[^/]+/index/")),
         ("cross", re.compile(r"^[^/]+/[^/]+/cross/")),
         ("chunk", re.compile(r"^[^/]+/chunks/")))


class Cdn:
    def __init__(self, devserver):
        self._devserver = devserver
        self._lock = threading.Lock()
        self._root = None
        self._mounts = {}  # first element of an object name -> folder of plain files
        self._signed = set()
        self._faults = {}
        self._counters = {}
        self._delay = 0.0
        self._release = threading.Event()

    # Serving -------------------------------------------------------------------------------------

    def serve(self, request):
        return self.serve_object(urllib.parse.unquote(request.path[len(PREFIX):]), request)

    def serve_object(self, relative, request):
        """Serves the object `relative` (its name below "/cdn/"): a plain file of a mounted folder
        when its first element names one, else a file of the generated tree. Other roles serve
        their files through here so that faults, counters and byte ranges apply."""
        parts = relative.split("/")
        with self._lock:
            root = self._root
            if parts[0] == FILES or parts[0] in self._mounts:
                root, parts = self._mounts.get(parts[0]), parts[1:]
            signed = any(relative.startswith(prefix) for prefix in self._signed)
        if root is None or any(p in ("", ".", "..") for p in parts):
            return Response(404, [], b"not found")
        path = os.path.join(root, *parts)
        if not os.path.isfile(path):
            self._count(relative, 0)
            return Response(404, [], b"not found")
        if signed and not self._signature_holds(request):
            self._count(relative, 0)
            return Response(403, [], b"bad or expired signature")
        size = os.path.getsize(path)
        fault = self._take_fault(relative, request)
        self._count(relative, 0)
        with self._lock:
            delay = self._delay
        if delay > 0:
            time.sleep(delay)
        if fault and "hold" in fault and not self._devserver.scripts.hold(fault["hold"]):
            log("gate {} was not released".format(fault["hold"]))
        if fault and "status" in fault:
            return Response(fault["status"], [], b"scripted failure")
        if fault and "error_body" in fault:
            error = json.dumps(fault["error_body"]).encode()
            self._count(relative, len(error), request=False)
            return Response(200, [("Content-Type", "application/json")], error)
        served = byteranges.span(request.headers.get("Range"), size)
        if served.status == 416:
            return Response(416, served.headers, b"")
        # Only the asked part is read: packages run to gigabytes.
        with open(path, "rb") as f:
            f.seek(served.start)
            body = f.read(served.end - served.start)
        if fault and "alter_at" in fault and size:
            at = fault["alter_at"] % size - served.start
            if 0 <= at < len(body):
                body = body[:at] + bytes([body[at] ^ 0xFF]) + body[at + 1:]
        limit, stall = len(body), False
        if fault and "stall_after" in fault:
            limit, stall = min(fault["stall_after"], len(body)), True
        elif fault and "truncate_at" in fault:
            limit = min(fault["truncate_at"], len(body))
        headers = [("Content-Type", "application/octet-stream")] + served.headers
        return Response(served.status, headers,
                        chunks=self._pieces(relative, body, limit, self._release if stall else None),
                        length=len(body))

    def _signature_holds(self, request):
        query = urllib.parse.parse_qs(request.query)
        key1, key2 = query.get("key1", [""])[-1], query.get("key2", [""])[-1]
        try:
            expiry = int(key2, 16)
        except ValueError:
            return False
        key = self._devserver.settings.value("secret/cdnSignKey") or ""
        text = key + urllib.parse.unquote(request.path) + key2
        digest = hashlib.md5(text.encode("utf-8")).hexdigest()
        return expiry > time.time() and hmac.compare_digest(key1, digest)

    def _pieces(self, relative, body, limit, stall):
        """The body's pieces up to `limit`; with `stall` (the release event of the time the
        request came, so that a reset from then on ends the wait) they stop there until it is
        set."""
        for start in range(0, limit, PIECE):
            piece = body[start:min(start + PIECE, limit)]
            self._count(relative, len(piece), request=False)
            yield piece
        if stall is not None:
            stall.wait(STALL_LIMIT)
        if limit < len(body):
            # Ends the connection before the announced length: the client sees a short body.
            raise ConnectionAbortedError("body cut at {} of {} bytes".format(limit, len(body)))

    def _count(self, relative, size, request=True):
        with self._lock:
            counter = self._counters.setdefault(relative, {"requests": 0, "bytes": 0})
            if request:
                counter["requests"] += 1
            counter["bytes"] += size

    def _take_fault(self, relative, request):
        port = request.headers.get("Host", "").rsplit(":", 1)[-1]
        with self._lock:
            fault = self._faults.get(relative)
            if not fault or ("port" in fault and str(fault["port"]) != port):
                return None
            if fault["times"] > 0:
                fault["times"] -= 1
                if fault["times"] == 0:
                    del self._faults[relative]
            return fault

    # Control -------------------------------------------------------------------------------------

    def generate(self, message):
        scheme = message.get("scheme", "http")
        host = message.get("host", "127.0.0.1" if scheme == "http" else "localhost")
        port = self._devserver.ports["http" if scheme == "http" else "https"]
        base = message.get("base") or "{}://{}:{}{}".format(scheme, host, port,
                                                              PREFIX.rstrip("/"))
        state_dir = self._devserver.cert_paths.state_dir
        outdir = os.path.join(state_dir, "content")
        description = content.load_description(message.get("description") or message["name"],
                                               message.get("overrides"))
        description["sources"] = dict(self._devserver.sources, **description.get("sources", {}))
        trees = os.path.join(state_dir, "trees") if message.get("trees", True) else None
        generated = content.generate(description, outdir, base, trees)
        with self._lock:
            self._root = outdir
        distribution = self._devserver.commands.get("distribution.add")
        if distribution:
            distribution({"table": generated["table"]})
        return dict(generated, dir=outdir, base=base)

    def files(self, message):
        self.mount(FILES, message["dir"])
        path = PREFIX + FILES
        ports = self._devserver.ports
        return {"base": "http://127.0.0.1:{}{}".format(ports["http"], path),
                "httpsBase": "https://localhost:{}{}".format(ports["https"], path)}

    def mount(self, name, folder):
        """Serves the plain files of `folder` (at any depth) as the objects "<name>/<path>"."""
        folder = os.path.abspath(folder)
        if not os.path.isdir(folder):
            raise ValueError("not a folder: {}".format(folder))
        with self._lock:
            self._mounts[name] = folder

    def signed(self, message):
        with self._lock:
            self._signed.add(message["prefix"])
        return {}

    def backup(self, message):
        port, _undo = self._devserver._listen("127.0.0.1", 0, bool(message.get("tls")))
        listener = self._devserver._listeners[-1]
        threading.Thread(target=listener.serve_forever, daemon=True).start()
        return {"port": port}

    def fault(self, message):
        fault = {k: v for k, v in message.items() if k in FAULT_KEYS}
        fault["times"] = message.get("times", 1)
        with self._lock:
            self._faults[message["object"]] = fault
        return {}

    def delay(self, message):
        with self._lock:
            self._delay = max(0.0, float(message["seconds"]))
        return {}

    def counters(self, message):
        with self._lock:
            if "object" in message:
                return dict(self._counters.get(message["object"], {"requests": 0, "bytes": 0}))
            counters = {k: dict(v) for k, v in self._counters.items()}
        kinds = {kind: {"requests": 0, "bytes": 0} for kind, _ in KINDS}
        chunks = {}
        for relative, counter in counters.items():
            kind = next((kind for kind, shape in KINDS if shape.match(relative)), None)
            if kind is None:
                continue
            totals = [kinds[kind]]
            if kind == "chunk":
                chunk_id = relative.rsplit("/", 1)[-1].removesuffix("_cptb")
                totals.append(chunks.setdefault(chunk_id, {"requests": 0, "bytes": 0}))
            for total in totals:
                total["requests"] += counter["requests"]
                total["bytes"] += counter["bytes"]
        return {"counters": counters, "kinds": kinds, "chunks": chunks}

    def reset(self, _message):
        with self._lock:
            self._faults.clear()
            self._counters.clear()
            self._signed.clear()
            self._delay = 0.0
            self._release.set()
            self._release = threading.Event()
        return {}


def role_of(devserver):
    """The server's CDN role, registered on first use: roles that serve files through it bring
    it along."""
    role = getattr(devserver, "cdn_role", None)
    if role is None:
        role = devserver.cdn_role = Cdn(devserver)
        # The downloader's development service answers on plain HTTP as well.
        devserver.router.add("GET", PREFIX, role.serve, prefix=True, schemes=BOTH)
        devserver.commands["content.generate"] = role.generate
        devserver.commands["cdn.files"] = role.files
        devserver.commands["cdn.signed"] = role.signed
        devserver.commands["cdn.backup"] = role.backup
        devserver.commands["cdn.fault"] = role.fault
        devserver.commands["cdn.delay"] = role.delay
        devserver.commands["cdn.counters"] = role.counters
        devserver.commands["cdn.reset"] = role.reset
    return role


def register(devserver):
    role_of(devserver)

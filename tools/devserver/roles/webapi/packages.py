"""The client's own update packages and the Hollin title's server lists, generated per test.

Control commands:
  webapi.package {name, entries, broken?}   writes the ZIP package "name" from entries
                                            [{path, text} or {path, source (a file)}, with
                                            "mode" and "stored" (no compression) optional];
                                            entry paths are written as given, "../x" included;
                                            with "broken" the archive is cut in half. Answers
                                            {path, size, md5}; served at GET /packages/<name>
                                            with byte ranges (206).
  webapi.hollin {name, text}                serves the text at GET /hollin/<name>
"""

import hashlib
import os
import threading
import zipfile

import byteranges
from server import Response

from .routing import raw


class Packages:
    def __init__(self, devserver):
        self._devserver = devserver
        self._lock = threading.Lock()
        self._hollin = {}

    def _folder(self):
        folder = os.path.join(self._devserver.cert_paths.state_dir, "packages")
        os.makedirs(folder, exist_ok=True)
        return folder

    def package(self, message):
        name = message["name"]
        if "/" in name or name in ("", ".", ".."):
            raise ValueError("package name must be a bare name")
        path = os.path.join(self._folder(), name)
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
            for entry in message.get("entries", []):
                info = zipfile.ZipInfo(entry["path"])
                info.compress_type = zipfile.ZIP_STORED if entry.get("stored") else zipfile.ZIP_DEFLATED
                if "source" in entry:
                    with open(entry["source"], "rb") as f:
                        data = f.read()
                    mode = entry.get("mode", os.stat(entry["source"]).st_mode & 0o777)
                else:
                    data = entry.get("text", "").encode("utf-8")
                    mode = entry.get("mode", 0o644)
                info.external_attr = (0o100000 | mode) << 16
                archive.writestr(info, data)
        with open(path, "rb") as f:
            data = f.read()
        if message.get("broken"):
            data = data[:len(data) // 2]
            with open(path, "wb") as f:
                f.write(data)
        return {"path": "/packages/" + name, "size": len(data),
                "md5": hashlib.md5(data).hexdigest()}

    def serve(self, call):
        name = call.request.path[len("/packages/"):]
        path = os.path.join(self._folder(), name)
        if "/" in name or name in ("", ".", "..") or not os.path.isfile(path):
            return raw(404, b"not found")
        with open(path, "rb") as f:
            data = f.read()
        served = byteranges.span(call.request.headers.get("Range"), len(data))
        headers = served.headers
        if served.status != 416:
            headers = [("Content-Type", "application/octet-stream")] + headers
        return Response(served.status, headers, data[served.start:served.end])

    def hollin(self, message):
        with self._lock:
            self._hollin[message["name"]] = message.get("text", "")
        return {"path": "/hollin/" + message["name"]}

    def serve_hollin(self, call):
        with self._lock:
            text = self._hollin.get(call.request.path[len("/hollin/"):])
        return raw(404, b"not found") if text is None else raw(200, text.encode("utf-8"))


def register(routes, devserver):
    packages = Packages(devserver)
    devserver.commands["webapi.package"] = packages.package
    devserver.commands["webapi.hollin"] = packages.hollin
    routes.add("GET", "/packages/", packages.serve, prefix=True)
    routes.add("GET", "/hollin/", packages.serve_hollin, prefix=True)

"""The client's own update packages and the Hollin title's server lists, generated per test.

Every package is published with its signature "<name>.sig" (the server's update key, see
updatekey.py), served beside it. With the source "posthook" the server also publishes the
installer stand-in as the update package UPDATE_PACKAGE; the start-up configuration's forced-update
record names it, and offers it (a version above the client's) when the server runs with
--offer-update, or from the command webapi.offer_update on.

Control commands:
  webapi.package {name, entries, broken?}   writes the ZIP package "name" from entries
                                            [{path, text} or {path, source (a file)}, with
                                            "mode" and "stored" (no compression) optional];
                                            entry paths are written as given, "../x" included;
                                            with "broken" the archive is cut in half. Answers
                                            {path, size, md5}; served at GET /packages/<name>
                                            with byte ranges (206).
  webapi.hollin {name, text}                serves the text at GET /hollin/<name>
  webapi.offer_update {offer}               from then on the start-up configuration offers the
                                            update package (offer true), as --offer-update does,
                                            or no longer does (false)
"""

import hashlib
import os
import threading
import zipfile

import byteranges
import updatekey
from server import Response

from .routing import raw


# The published update package and the versions of the offer.
UPDATE_PACKAGE = "ZorvaGamesSetup-1.18.41.0"
OFFERED_VERSION = "1.18.41.0"
REQUIRED_IF_LE = "1.18.40.15"  # above the client's version: the offer is a forced update
OFFERED_NOTES = "新版本 1.18.41.0：下载更稳定，修复了已知问题。"


class Packages:
    def __init__(self, devserver):
        self._devserver = devserver
        self._lock = threading.Lock()
        self._hollin = {}
        self.update = None  # {name, size, md5} of the published update package
        source = devserver.sources.get("posthook")
        if source:
            with open(source, "rb") as f:
                data = f.read()
            self._publish(UPDATE_PACKAGE, data)
            self.update = {"name": UPDATE_PACKAGE, "size": len(data),
                           "md5": hashlib.md5(data).hexdigest()}

    def _publish(self, name, data):
        self._devserver.update_key.publish(os.path.join(self._folder(), name), data)

    def update_record(self, record, base_url):
        """The forced-update record `record` naming the published package under `base_url`."""
        if self.update is None:
            return record
        record = dict(record, upgrade_url=base_url + "/packages/" + self.update["name"],
                      package_md5=self.update["md5"], file_name=self.update["name"],
                      size=self.update["size"])
        if self._devserver.offer_update:
            record.update(latest=OFFERED_VERSION, upgrade_required_if_le=REQUIRED_IF_LE,
                          upgrade_tip=OFFERED_NOTES)
        return record

    def offer(self, message):
        self._devserver.offer_update = bool(message["offer"])
        return {}

    def _folder(self):
        folder = os.path.join(self._devserver.cert_paths.state_dir, "packages")
        os.makedirs(folder, exist_ok=True)
        return folder

    def package(self, message):
        name = message["name"]
        if "/" in name or name in ("", ".", ".."):
            raise ValueError("package name must be a bare name")
        if name.endswith(updatekey.SIGNATURE_SUFFIX):
            raise ValueError("a package name must not end with " + updatekey.SIGNATURE_SUFFIX)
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
        self._publish(name, data)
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
    devserver.commands["webapi.offer_update"] = packages.offer
    routes.add("GET", "/packages/", packages.serve, prefix=True)
    routes.add("GET", "/hollin/", packages.serve_hollin, prefix=True)
    return packages

"""The K204 title's update service: launcher lists and patch lists, public and inner, for every
release tag, and the report sink of the title's behaviour reports.

Addresses follow the settings service/k204/*: the launcher list at updateBaseUrl +
"/launcher_list" + tag and innerListBaseUrl + "/patch_list/k204/launcher_list" + tag, the patch
list at updateBaseUrl + "/patchlst_win" + tag and innerPatchBaseUrl + "/patch/patchlst_win" + tag,
the reports at reportEndpoint. Lists are answered once content exists (404 before).

Packages: packageBaseUrl + "/<file>" serves the generated package files, over HTTP and HTTPS,
through the CDN role's plain files as the objects "k204/<file>": byte ranges (206, 416), and the
role's per-object faults (cdn.fault) and counters (cdn.counters) apply. The CDN role comes along
when it is not among the roles.

Commands:
  k204.generate {cache, program}: generates (or finds in the cache) the content with `program`
      as the title's "tarnfell.exe"; answers the folder and both versions' lists.
  k204.set {version (0 or 1), force_reinstall, tag (optional: every tag)}: what a tag serves.
  k204.reports: the reports received, in order: {body, fields: [[name, value], ...]} with the
      form fields percent-decoded.
  k204.wait_reports {count, timeout (s, default 30)}: answers once `count` reports arrived.
  k204.reset: every tag back to version 0 and force_reinstall 0; reports forgotten.
"""

import threading
import urllib.parse

from server import BOTH, Response

from .. import cdn
from . import content

TEXT = [("Content-Type", "text/plain; charset=utf-8")]
PACKAGES = "k204"  # the first element of the packages' CDN object names


class K204Service:
    def __init__(self, settings, files):
        self._files = files
        self._lock = threading.Condition()
        self._content = None
        self._tags = {}
        self._reports = []
        self.paths = {key: urllib.parse.urlparse(settings.value("service/k204/" + key) or "").path
                      for key in ("updateBaseUrl", "innerListBaseUrl", "innerPatchBaseUrl",
                                  "reportEndpoint", "packageBaseUrl")}

    def _served(self, tag):
        with self._lock:
            if self._content is None:
                return None
            choice = self._tags.get(tag, self._tags.get(None, {"version": 0, "force_reinstall": 0}))
            return self._content["versions"][choice["version"]], choice["force_reinstall"]

    def launcher_list(self, prefix):
        def handler(request):
            served = self._served(request.path[len(prefix):])
            if served is None:
                return Response(404, TEXT, b"no K204 content generated")
            version, force = served
            body = content.launcher_list_text(version["launcher_list"], force)
            return Response(200, TEXT, body.encode())
        return handler

    def patch_list(self, prefix):
        def handler(request):
            served = self._served(request.path[len(prefix):])
            if served is None:
                return Response(404, TEXT, b"no K204 content generated")
            return Response(200, TEXT, content.patch_list_text(served[0]["patch_list"]).encode())
        return handler

    def packages(self, prefix):
        def handler(request):
            name = urllib.parse.unquote(request.path[len(prefix):])
            return self._files.serve_object(PACKAGES + name, request)
        return handler

    def report(self, request):
        body = request.body.decode("utf-8", "replace")
        fields = urllib.parse.parse_qsl(body, keep_blank_values=True)
        with self._lock:
            self._reports.append({"body": body, "fields": [list(f) for f in fields]})
            self._lock.notify_all()
        return Response(200, TEXT, b"")

    # Commands -----------------------------------------------------------------------------------

    def generate(self, message):
        result = content.generate(message["cache"], message["program"])
        self._files.mount(PACKAGES, result["folder"])
        with self._lock:
            self._content = result
        return result

    def set(self, message):
        with self._lock:
            self._tags[message.get("tag")] = {"version": int(message.get("version", 0)),
                                              "force_reinstall": int(message.get("force_reinstall",
                                                                                 0))}
        return {}

    def reports(self, _message):
        with self._lock:
            return {"reports": list(self._reports)}

    def wait_reports(self, message):
        count = int(message["count"])
        with self._lock:
            if not self._lock.wait_for(lambda: len(self._reports) >= count,
                                       float(message.get("timeout", 30))):
                raise ValueError("{} of {} reports arrived".format(len(self._reports), count))
        return {}

    def reset(self, _message):
        with self._lock:
            self._tags.clear()
            self._reports.clear()
        return {}


def register(devserver):
    service = K204Service(devserver.settings, cdn.role_of(devserver))
    update, inner_list, inner_patch = (service.paths[k] for k in
                                       ("updateBaseUrl", "innerListBaseUrl", "innerPatchBaseUrl"))
    for prefix, handler in ((update + "/launcher_list", service.launcher_list),
                            (inner_list + "/patch_list/k204/launcher_list", service.launcher_list),
                            (update + "/patchlst_win", service.patch_list),
                            (inner_patch + "/patch/patchlst_win", service.patch_list)):
        devserver.router.add("GET", prefix, handler(prefix), prefix=True)
    packages = service.paths["packageBaseUrl"] + "/"
    devserver.router.add("GET", packages, service.packages(packages[:-1]), prefix=True,
                         schemes=BOTH)
    devserver.router.add("POST", service.paths["reportEndpoint"], service.report)
    for name in ("generate", "set", "reports", "wait_reports", "reset"):
        devserver.commands["k204." + name] = getattr(service, name)

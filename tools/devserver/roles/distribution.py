"""The distribution service: which downloadable makes up a content's version, and error reports.

  GET  /app/v1/file_distribution_v2/manifest_url  app_content_id, target_version, target_dlc
  POST /app/v1/file_distribution/report           query form (downloader) or a JSON body

Control commands:
  distribution.add {table}               add a generated table (content.generate does this)
  distribution.set {content_id, ...}     per content: "code" (e.g. 1007), "omit_id", "http_status"
                                         (with a code-200 body), "fail_times" (n failed replies
                                         first), "server_time_skew_ms", and reply fields that
                                         replace the table's: download_config, use_helvo,
                                         helvo_max_tasks, disk_verify_open, use_compatible_gzip,
                                         ignore_suffixes, ignore_regex_paths, backup_cdn_domains,
                                         project_id, manifest_url, manifest_xxh
  distribution.reset                     forget the overrides
"""

import json
import threading
import time

from server import BOTH, envelope

DATA_KEYS = ("download_config", "use_helvo", "helvo_max_tasks", "disk_verify_open",
             "use_compatible_gzip", "ignore_suffixes", "ignore_regex_paths",
             "backup_cdn_domains", "project_id", "manifest_url", "manifest_xxh")


class Distribution:
    def __init__(self):
        self._lock = threading.Lock()
        self._contents = {}
        self._overrides = {}

    def manifest_url(self, request):
        query = request.query_items()
        content_id = query.get("app_content_id", [""])[0]
        version = query.get("target_version", [""])[0]
        with self._lock:
            record = self._contents.get(content_id, {}).get(version)
            override = self._overrides.get(content_id, {})
            if override.get("fail_times", 0) > 0:
                override["fail_times"] -= 1
                return envelope(500, "scripted failure", None, 500)
            override = dict(override)
        if "code" in override:
            return envelope(override["code"], "scripted code", None)
        data = {}
        if record is not None:
            data = self._data(record, query.get("target_dlc", [""])[0])
        data["server_time"] = int(time.time() * 1000) + override.get("server_time_skew_ms", 0)
        data.update({k: v for k, v in override.items() if k in DATA_KEYS})
        if override.get("omit_id"):
            data.pop("downloadable_id", None)
        return envelope(200, "", data, override.get("http_status", 200))

    @staticmethod
    def _data(record, dlc_text):
        wanted = set()
        if dlc_text:
            for dlc in json.loads(dlc_text):
                wanted.add((str(dlc.get("app_content_id")), str(dlc.get("version_code"))))
        subs = [{k: sub[k] for k in ("downloadable_id", "manifest_url", "manifest_xxh",
                                     "aes_key")}
                for sub in record.get("sub_downloadables", [])
                if (str(sub["content_id"]), str(sub["version"])) in wanted]
        data = {
            "manifest_url": record["manifest_url"], "manifest_xxh": record["manifest_xxh"],
            "downloadable_id": record["downloadable_id"], "app_id": record.get("app_id", 0),
            "aes_key": record["aes_key"], "use_compatible_gzip": False, "use_helvo": False,
            "helvo_max_tasks": 0, "disk_verify_open": False, "download_config": {},
            "project_id": "", "ignore_suffixes": [], "ignore_regex_paths": [],
            "sub_downloadable_list": subs, "backup_cdn_domains": [],
        }
        data.update({k: v for k, v in record.get("switches", {}).items() if k in DATA_KEYS})
        return data

    def report(self, _request):
        return envelope(200, "", {})

    def add(self, message):
        with self._lock:
            for content_id, versions in message["table"]["contents"].items():
                self._contents.setdefault(content_id, {}).update(versions)
        return {}

    def set(self, message):
        with self._lock:
            self._overrides[str(message["content_id"])] = {
                k: v for k, v in message.items() if k != "content_id" and k != "cmd"}
        return {}

    def reset(self, _message):
        with self._lock:
            self._overrides.clear()
        return {}


def register(devserver):
    role = Distribution()
    # The downloader's development service answers on plain HTTP as well.
    devserver.router.add("GET", "/app/v1/file_distribution_v2/manifest_url", role.manifest_url,
                         schemes=BOTH)
    devserver.router.add("POST", "/app/v1/file_distribution/report", role.report, schemes=BOTH)
    devserver.commands["distribution.add"] = role.add
    devserver.commands["distribution.set"] = role.set
    devserver.commands["distribution.reset"] = role.reset

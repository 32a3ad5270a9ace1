"""Configuration and reporting: the client's configuration, server time, user settings, network
check, community sections, app search, log upload reports; the analytics service (project
configuration and the event route), the file upload service and the name-service tool."""

import copy
import hashlib
import json
import time

from server import Response

from .library import body_int
from .routing import BadRequest, ok, raw, refuse

NS_PROJECT = "w89"
UPLOAD_LIMIT = 64 * 1024 * 1024  # the upload route's own cap on a body (log archives)


def analytics_app_keys(settings_path):
    """The analytics app keys of every environment in the platform's data file."""
    with open(settings_path, encoding="utf-8") as f:
        data = json.load(f)
    keys = []

    def collect(node, wanted):
        if isinstance(node, dict):
            for key, value in node.items():
                collect(value, wanted or "appkey" in key.lower())
        elif isinstance(node, list):
            for value in node:
                collect(value, wanted)
        elif isinstance(node, str) and wanted:
            keys.append(node)

    collect(data.get("environments", {}), False)
    # The downloader's app keys live among the settings ("fetchrelay/LiveTallyoCNAppKey", ...).
    keys += [value for key, value in data.get("settings", {}).items()
             if key.startswith("fetchrelay/") and "tallyo" in key.lower()
             and key.lower().endswith("key") and isinstance(value, str) and value]
    return keys


def project_reply(code, status, msg, data, http_status=200):
    body = json.dumps({"code": code, "status": status, "msg": msg, "data": data}).encode()
    return Response(http_status, [("Content-Type", "application/json")], body)


class Config:
    def __init__(self, devserver, catalogue, state, packages):
        self.devserver = devserver
        self.packages = packages
        self.catalogue = catalogue
        self.state = state
        self.behavior = catalogue.config["behavior"]
        self.events = []  # the events the analytics route accepted, until read back

    def init(self, call):
        record = copy.deepcopy(self.catalogue.config["init"])
        version = record["version"]
        version["windows"] = self.packages.update_record(version["windows"], call.base_url())
        return ok(record)

    def server_info(self, call):
        return ok({"timestamp": int(time.time() * 1000)})

    def get_settings(self, call):
        with self.state.lock:
            return ok(copy.deepcopy(self.state.settings))

    def post_settings(self, call):
        body = call.body()
        with self.state.lock:
            for key, value in body.items():
                current = self.state.settings.get(key)
                if isinstance(value, dict) and isinstance(current, dict):
                    current.update(value)
                else:
                    self.state.settings[key] = value
        return ok({})

    def network_probe(self, call):
        if call.int_arg("app_id") <= 0:
            raise BadRequest("app_id must be above 0")
        # Each game its own configuration; a game the catalogue lists none for has none.
        configs = self.catalogue.games["network_probe"]
        return ok(configs.get(str(call.int_arg("app_id")), {"config": [], "cdn_probe_url": ""}))

    def discussion(self, call):
        if call.int_arg("app_id") <= 0:
            raise BadRequest("app_id must be above 0")
        return ok(self.catalogue.games["discussion_sections"])

    def search(self, call):
        keyword = call.body().get("keyword")
        if not isinstance(keyword, str):
            raise BadRequest("keyword must be a JSON text")
        found = [i for i in self.catalogue.config["search"]
                 if keyword and keyword.lower() in i["display_name"].lower()]
        return ok({"list": found, "total": len(found)})

    def log_upload_report(self, call):
        body = call.body()
        if not isinstance(body.get("log_type"), int) or not all(
                isinstance(body.get(k), str) for k in ("success", "fail_reason", "url")):
            raise BadRequest("log_type is a JSON integer; success, fail_reason, url JSON texts")
        return ok({})

    # Analytics ---------------------------------------------------------------------------------

    def project_config(self, call):
        """The client reads "code", the downloader "status" of the same reply."""
        keys = analytics_app_keys(self.devserver.settings.path)
        if call.request.headers.get("X-Auth-Token") not in keys:
            return project_reply(403, "error", "unknown app key", None, 403)
        texts = {k: self.behavior[k] for k in ("project_name", "project_secret",
                                                "telvane_auth_token", "telvane_auth_user")}
        texts["telvane_url"] = call.base_url() + self.behavior["telvane_path"]
        return project_reply(200, "ok", "ok", texts)

    def event(self, call):
        headers = call.request.headers
        if (headers.get("X-Auth-User") != self.behavior["telvane_auth_user"]
                or headers.get("X-Auth-Token") != self.behavior["telvane_auth_token"]
                or headers.get("X-Content-Type") not in ("application/json", "application/list")):
            return refuse(401, "not authorised", 401)
        try:
            event = json.loads(call.request.body or b"null")
        except ValueError:
            event = call.request.body.decode("utf-8", "replace")
        with self.state.lock:
            self.events.append(event)
        return ok({})

    def recorded_events(self, call):
        """The accepted events in arrival order; reading them forgets them."""
        with self.state.lock:
            events, self.events = self.events, []
        return ok({"events": events})

    # File upload -------------------------------------------------------------------------------

    def upload(self, call):
        token = call.request.headers.get("Authorization", "")
        with self.state.lock:
            known = token in self.state.fp_tokens
            if known:
                self.state.upload_count += 1
                number = self.state.upload_count
        if not known:
            return raw(401, b'{"error":"unknown token"}\r\n', "application/json")
        data = call.request.body
        line = json.dumps({"url": "{}/uploads/{}".format(call.base_url(), number),
                           "size": len(data), "md5": hashlib.md5(data).hexdigest()})
        signature = hashlib.sha256(data).hexdigest()
        return raw(200, (line + "\r\n").encode(), "application/json",
                   [("X-Quib-Signature", signature)])

    # Name-service tool -------------------------------------------------------------------------

    def ns_tool(self, call):
        headers = call.request.headers
        token = self.devserver.settings.value("service/nsTool/token")
        if headers.get("X-AUTH-PROJECT") != NS_PROJECT or not token \
                or headers.get("X-AUTH-TOKEN") != "token." + token:
            return raw(403, b'{"res":"forbidden"}', "application/json")
        return raw(200, json.dumps(self.catalogue.config["dns_tool"]).encode(), "application/json")


def register(routes, devserver, catalogue, state, packages):
    config = Config(devserver, catalogue, state, packages)
    routes.add("GET", "/app/v1/config/init", config.init)
    routes.add("GET", "/app/v1/config/server_info", config.server_info)
    routes.add("GET", "/app/v1/user_settings", config.get_settings, personal=True)
    routes.add("POST", "/app/v1/user_settings", config.post_settings, personal=True)
    routes.add("GET", "/app/v1/network_probe/config", config.network_probe)
    routes.add("GET", "/app/v1/game_discussion/app/section", config.discussion)
    routes.add("POST", "/app/v1/app_search/top_n", config.search)
    routes.add("POST", "/app/v1/event/client_log_upload", config.log_upload_report)
    routes.add("POST", "/sdk/project_config", config.project_config)
    # The downloader joins its base address and the path with a slash between them.
    routes.add("POST", "//sdk/project_config", config.project_config)
    routes.add("POST", config.behavior["telvane_path"], config.event)
    routes.add("GET", config.behavior["telvane_path"] + "/recorded", config.recorded_events)
    # The upload address is the upload host with the path of the environment table; the bare
    # host is served too.
    routes.add("POST", "/zidorazavud/file/new/", config.upload, body_limit=UPLOAD_LIMIT)
    routes.add("POST", "/", config.upload, body_limit=UPLOAD_LIMIT)
    routes.add("GET", "/jsonify/", config.ns_tool)

"""Content distribution and the store: download information, latest builds, update differences,
DLCs, the client's upgrade, the download error report, goods, free gains and trials, exchange
code and trade orders. Served files live under /content/."""

import copy
import json

from server import Response

from .catalogue import CONTENT_PREFIX, merged
from .library import UNKNOWN_APP, BadRequest, body_int, bracketed_ids
from .routing import ok, refuse

REPEATED = 4002
NOT_FREE = 5001
NO_TRIAL = 5003


class Distribution:
    def __init__(self, catalogue, state, library):
        self.catalogue = catalogue
        self.state = state
        self.library = library

    def _app(self, app_id):
        return self.catalogue.downloads["apps"].get(str(app_id))

    def _latest(self, app_id, app):
        with self.state.lock:
            return self.state.latest.get(int(app_id), app["latest"])

    def publish(self, message):
        """Control command: a version the catalogue lists becomes the app's latest build."""
        app_id, version = int(message["app_id"]), message["version"]
        app = self._app(app_id)
        if app is None or version not in app["versions"]:
            raise ValueError("no version {!r} of app {}".format(version, app_id))
        with self.state.lock:
            self.state.latest[app_id] = version
        return {}

    def _main_content(self, call, app_id, version, files):
        """The app's main content for `version`, with what the catalogue's "version_content"
        gives that version laid over it (e.g. its own update actions)."""
        app = self._app(app_id)
        content = merged(app["info"]["main_content"],
                         app.get("version_content", {}).get(version, {}))
        content["version_code"] = version
        content["size"] = sum(f.size for f in files)
        content["files"] = [f.entry(call.base_url()) for f in files]
        return content

    def download_info(self, call, app_id):
        app = self._app(app_id)
        if app is None:
            return refuse(UNKNOWN_APP, "app not found")
        if call.arg("version") != "1":
            raise BadRequest("version must be 1")
        version = call.arg("target_version_code") or self._latest(app_id, app)
        files = self.catalogue.version_files(app_id, version)
        if files is None:
            return refuse(UNKNOWN_APP, "version not found")
        info = copy.deepcopy(app["info"])
        info["main_content"] = self._main_content(call, app_id, version, files)
        info["protection_files_v2"] = [f.entry(call.base_url())
                                       for f in self.catalogue.protection_files(app_id)]
        return ok(info)

    def download_app(self, call):
        app_id = call.int_arg("app_id")
        if app_id in self.catalogue.games["tool_apps"]:
            return refuse(UNKNOWN_APP, "not a game")
        return self.download_info(call, app_id)

    def download_tool_app(self, call):
        app_id = call.int_arg("app_id")
        if app_id not in self.catalogue.games["tool_apps"]:
            return refuse(UNKNOWN_APP, "not a tool app")
        return self.download_info(call, app_id)

    def download_dlcs(self, call):
        app = self._app(call.int_arg("app_id"))
        dlcs = []
        for dlc in (app or {}).get("dlcs", []):
            served = dict(dlc)
            served["files"] = [{k: v for k, v in f.entry(call.base_url()).items()
                                if k in ("path", "size", "md5", "url")}
                               for f in self.catalogue.dlc_files(dlc)]
            dlcs.append(served)
        return ok({"dlcs": dlcs})

    def latest_build(self, call):
        apps = []
        for app_id in bracketed_ids(call.arg("app_ids")):
            app = self._app(app_id)
            if app is None:
                continue
            latest = self._latest(app_id, app)
            files = self.catalogue.version_files(app_id, latest)
            build = {"app_id": app_id, "version_code": latest,
                     "running_process_name": "", "running_process_paths": "",
                     "uninstall_process_name": "", "app_origin_version": "", "update_actions": []}
            build.update(app.get("build", {}))
            build["size"] = sum(f.size for f in files)
            dlcs = app.get("dlcs", [])
            build["dlcs"] = [{"app_content_id": d["app_content_id"], "version_code": d["version_code"]}
                             for d in dlcs]
            build["v2_dlcs"] = build["dlcs"]
            build["v2_dlc_sizes"] = [{"app_content_id": d["app_content_id"],
                                      "size": sum(f.size for f in self.catalogue.dlc_files(d))}
                                     for d in dlcs]
            apps.append(build)
        return ok({"apps": apps})

    def main_content_difference(self, call):
        app_id = call.int_arg("app_id")
        app = self._app(app_id)
        if app is None:
            return refuse(UNKNOWN_APP, "app not found")
        origin = call.arg("origin_version_code") or app.get("info", {}).get("app_origin_version", "")
        target = call.arg("target_version_code") or self._latest(app_id, app)
        old = self.catalogue.version_files(app_id, origin)
        new = self.catalogue.version_files(app_id, target)
        if old is None or new is None:
            return refuse(UNKNOWN_APP, "version not found")
        old_by_path = {f.path: f for f in old}
        changed = [f for f in new if f.path not in old_by_path or old_by_path[f.path].md5 != f.md5]
        content = self._main_content(call, app_id, target, changed)
        new_paths = {f.path for f in new}
        content["files"] += [f.entry(call.base_url(), op=3) for f in old if f.path not in new_paths]
        update = copy.deepcopy(app.get("update", {}))
        update["main_content"] = content
        update["protection_files_v2"] = [f.entry(call.base_url())
                                         for f in self.catalogue.protection_files(app_id)]
        return ok(update)

    def upgrade(self, call):
        return ok(self.catalogue.config["upgrade"])

    def serve_file(self, call):
        served = self.catalogue.files.get(call.request.path)
        if served is None:
            return refuse(404, "not found", 404)
        return Response(200, [("Content-Type", "application/octet-stream")], served.data)


class Store:
    """Goods: the catalogue's, or a test's per app (`webapi.goods`), with the claims' answers."""

    def __init__(self, catalogue, state):
        self.catalogue = catalogue
        self.state = state

    def _goods(self):
        """App id -> goods record: the catalogue's with the scripted fields laid over them."""
        with self.state.lock:
            scripted = copy.deepcopy(self.state.goods)
        goods = {int(app): dict(g) for app, g in self.catalogue.games["goods"].items()}
        for app_id, fields in scripted.items():
            goods[app_id] = dict(goods.get(app_id, {
                "app_content_goods_id": app_id * 100 + 51, "is_free": 0, "is_free_trial": 0,
                "has_free_trial": 0, "free_trial": {"begin_time": 0, "end_time": 0}}), **fields)
        return goods

    def script_goods(self, message):
        """webapi.goods {app_id, is_owned?, is_free?, is_free_trial?, has_free_trial?,
        free_trial?: {begin_time, end_time}, app_content_goods_id?, gain_code?, trial_code?,
        msg?}: until webapi.reset, the app's ownership reply carries these fields, and its free
        gain and free trial answer `gain_code` and `trial_code` (with `msg`) every time."""
        app_id = int(message["app_id"])
        known = ("is_owned", "is_free", "is_free_trial", "has_free_trial", "free_trial",
                 "app_content_goods_id", "gain_code", "trial_code", "msg")
        unknown = set(message) - set(known) - {"cmd", "app_id"}
        if unknown:
            raise ValueError("unknown goods fields: " + ", ".join(sorted(unknown)))
        with self.state.lock:
            self.state.goods[app_id] = {k: message[k] for k in known if k in message}
        return {}

    def ownership(self, call):
        app_id = call.int_arg("app_id")
        goods = self._goods().get(app_id)
        if goods is None:
            return refuse(UNKNOWN_APP, "no goods")
        reply = {k: v for k, v in goods.items() if k not in ("gain_code", "trial_code", "msg")}
        if "is_owned" not in reply:
            with self.state.lock:
                reply["is_owned"] = goods["app_content_goods_id"] in self.state.gained
        reply.setdefault("is_new_gain", False)
        return ok(reply)

    def _goods_of(self, body):
        goods = self._goods()
        if "app_content_goods_id" in body:
            wanted = body_int(body, "app_content_goods_id")
            return next((g for g in goods.values() if g["app_content_goods_id"] == wanted), None)
        return goods.get(body_int(body, "app_id"))

    @staticmethod
    def _scripted(goods, key, answer):
        """The claim's scripted answer, when the test set one."""
        code = goods.get(key)
        if code is None:
            return None
        return answer if code == 200 else refuse(code, goods.get("msg", "refused by the test"))

    def free_gain(self, call):
        goods = self._goods_of(call.body())
        scripted = goods and self._scripted(goods, "gain_code", ok({"is_new_gain": True}))
        if scripted:
            return scripted
        if goods is None or not goods["is_free"]:
            return refuse(NOT_FREE, "these goods are not free")
        with self.state.lock:
            if goods["app_content_goods_id"] in self.state.gained:
                return refuse(REPEATED, "already gained")
            self.state.gained.add(goods["app_content_goods_id"])
        return ok({"is_new_gain": True})

    def free_trial(self, call):
        goods = self._goods_of(call.body())
        scripted = goods and self._scripted(goods, "trial_code", ok({}))
        if scripted:
            return scripted
        if goods is None or not goods["has_free_trial"]:
            return refuse(NO_TRIAL, "these goods have no free trial")
        with self.state.lock:
            if goods["app_content_goods_id"] in self.state.trials:
                return refuse(REPEATED, "trial already started")
            self.state.trials.add(goods["app_content_goods_id"])
        return ok({})

    def exchange_code(self, call):
        return ok(self.catalogue.users["exchange_code"])

    def order(self, call):
        order_id = call.int_arg("order_id")
        with self.state.lock:
            status = self.state.orders.get(order_id, 0)
            if status:
                self.state.reported_orders.add(order_id)
        return ok({"order_status": status})

    def order_reported(self, order_id):
        """Whether the order query has answered the order's status since it was last set."""
        with self.state.lock:
            return order_id in self.state.reported_orders

    def set_order(self, message):
        """webapi.order {order_id, status}: what the order query answers for that order."""
        order_id, status = int(message["order_id"]), int(message["status"])
        with self.state.lock:
            self.state.orders[order_id] = status
            self.state.reported_orders.discard(order_id)
        return {}


def register(routes, devserver, catalogue, state, library):
    dist = Distribution(catalogue, state, library)
    devserver.commands["webapi.publish"] = dist.publish
    base = "/app/v1/file_distribution/"
    routes.add("GET", base + "download_dlcs", dist.download_dlcs)
    routes.add("GET", base + "download_app", dist.download_app)
    routes.add("GET", base + "download_tool_app", dist.download_tool_app)
    routes.add("GET", base + "latest_build", dist.latest_build)
    routes.add("GET", base + "main_content_difference", dist.main_content_difference)
    routes.add("GET", "/app/v1/download_client/upgrade", dist.upgrade)
    routes.add("GET", CONTENT_PREFIX, dist.serve_file, prefix=True)

    store = Store(catalogue, state)
    devserver.commands["webapi.order"] = store.set_order
    devserver.commands["webapi.goods"] = store.script_goods
    devserver.handoffs["webapi.set_order_status"] = lambda order_id, status: store.set_order(
        {"order_id": order_id, "status": status})
    devserver.handoffs["webapi.order_reported"] = store.order_reported
    goods = "/app/v1/game_store/app_content_goods/"
    routes.add("GET", goods + "ownership", store.ownership, personal=True)
    routes.add("POST", goods + "free_gain", store.free_gain, personal=True)
    routes.add("POST", goods + "free_trial", store.free_trial, personal=True)
    routes.add("GET", "/app/v1/exchange/code", store.exchange_code, personal=True)
    routes.add("GET", "/app/v1/trade/order", store.order, personal=True)

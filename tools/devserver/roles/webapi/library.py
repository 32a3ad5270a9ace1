"""Game library: brief list, app entries, groups, news, checks, limits, hidden and removed apps,
the third party account's deletion.

Control command:
  webapi.brief_list {variant, count?}   the next `count` (default 1) brief lists answer the
                                        catalogue's list `variant` ("brief_lists": "none", "one",
                                        "many") in place of the player's library, through the
                                        server's scripted replies (cleared by "clear")
"""

import copy
import json
import urllib.parse

from .routing import BadRequest, ok, refuse

BRIEF_KEYS = ("is_hidden", "shutdown", "is_free_trial", "app_id", "app_type", "app_name", "game_id",
              "display_name", "game_library_logo", "icon", "main_image", "free_trial",
              "group_main_app_id")
UNKNOWN_APP = 4004
BRIEF_LIST = "/app/v1/game_library/app/brief_list"


def bracketed_ids(text):
    """"[12,34]" -> [12, 34]."""
    text = (text or "").strip()
    if not (text.startswith("[") and text.endswith("]")):
        raise BadRequest("not a bracketed list: {!r}".format(text))
    try:
        return [int(item) for item in text[1:-1].split(",") if item.strip()]
    except ValueError:
        raise BadRequest("not a list of numbers: {!r}".format(text))


def body_int(body, key):
    """A body id sent as the JSON string of a decimal number (or a number)."""
    try:
        return int(body.get(key))
    except (TypeError, ValueError):
        raise BadRequest("{} is not a number".format(key))


class Library:
    def __init__(self, catalogue, state):
        self.catalogue = catalogue
        self.state = state

    def entry(self, app_id):
        """The app's entry as the player sees it now; None for an unknown app."""
        entry = self.catalogue.entries.get(app_id)
        if entry is None:
            return None
        entry = copy.deepcopy(entry)
        with self.state.lock:
            entry["is_hidden"] = 1 if app_id in self.state.hidden else 0
        return entry

    def briefs(self, app_ids):
        """The brief records of the apps, in their order, without those removed."""
        with self.state.lock:
            removed = set(self.state.removed)
        return [{k: self.entry(i)[k] for k in BRIEF_KEYS} for i in app_ids if i not in removed]

    def brief_list(self, call):
        call.int_arg("force")
        call.int_arg("focus_app_id")
        return ok(self.briefs(self.catalogue.games["library"]))

    def script_brief_list(self, scripts, message):
        """webapi.brief_list: a named list of the catalogue as the next brief lists' answer."""
        variants = self.catalogue.games["brief_lists"]
        if message.get("variant") not in variants:
            raise ValueError("no brief list {!r}; the catalogue has {}".format(
                message.get("variant"), ", ".join(sorted(variants))))
        reply = {"headers": [["Content-Type", "application/json"]],
                 "json": {"code": 200, "msg": "ok",
                          "data": self.briefs(variants[message["variant"]])}}
        scripts.add("GET", BRIEF_LIST, reply, int(message.get("count", 1)))
        return {}

    def app(self, call):
        entry = self.entry(call.int_arg("app_id"))
        return ok(entry) if entry else refuse(UNKNOWN_APP, "app not found")

    def app_group(self, call):
        entry = self.entry(call.int_arg("app_id"))
        if entry is None:
            return refuse(UNKNOWN_APP, "app not found")
        group = self.catalogue.games["app_groups"].get(str(entry["group_main_app_id"]))
        return ok(group or {"app_group": [], "group_main_app_id": 0, "flatten_app_ids": []})

    def activity_news(self, call):
        """The shared activity record; a game with banners or news tabs of its own answers them
        in its place, so the page shows the same news before and after the answer."""
        news = copy.deepcopy(self.catalogue.games["activity_news"])
        entry = self.catalogue.entries.get(call.int_arg("app_id")) or {}
        for key in ("banners", "activities_and_news_tabs"):
            if entry.get(key):
                news[key] = copy.deepcopy(entry[key])
        return ok(news)

    def ownership(self, call):
        jf_game_id = call.arg("jf_game_id")
        owned = jf_game_id != self.catalogue.games["not_owned_game_id"] and any(
            e["game_id"] == jf_game_id for e in self.catalogue.entries.values())
        return ok({"is_owned": owned})

    def download_check(self, call):
        app_ids = bracketed_ids(call.arg("app_ids"))
        flags = bracketed_ids(call.arg("installed_on_ssd"))
        if len(flags) != len(app_ids):
            raise BadRequest("installed_on_ssd does not match app_ids")
        items = []
        for app_id in app_ids:
            entry = self.entry(app_id) or {"shutdown": 1, "extend_data": {}}
            closed = bool(entry["shutdown"])
            items.append({"app_id": app_id, "can_download": not closed,
                          "download_limit_tips": "The service of this game has ended." if closed else "",
                          "error_code": 4301 if closed else 0,
                          "system_requirement_intro_url":
                              entry["extend_data"].get("system_requirement_intro_url", "")})
        return ok(items)

    def platform_check(self, call):
        return ok([{"app_id": i, "platform_update_required": False, "platform_update_mode": []}
                   for i in bracketed_ids(call.arg("app_ids"))])

    def download_limit(self, call):
        call.int_arg("app_id")
        return ok({"is_limited": False})

    def reg_limit(self, call):
        entry = self.entry(call.int_arg("app_id"))
        if entry is None:
            return refuse(UNKNOWN_APP, "app not found")
        limit = entry["reg_limit"]
        return ok({"is_limited": limit["is_limited"], "download_confirm": limit["is_limited"],
                   "download_confirm_tips": limit["download_confirm_tips"]})

    def precheck(self, call):
        body_int(call.body(), "app_id")
        return ok(self.catalogue.games["precheck"])

    def hidden_list(self, call):
        with self.state.lock:
            return ok([{"app_id": i} for i in sorted(self.state.hidden)])

    def hide(self, call):
        body = call.body()
        app_id, hidden = body_int(body, "app_id"), body_int(body, "is_hidden")
        if app_id not in self.catalogue.entries:
            return refuse(UNKNOWN_APP, "app not found")
        with self.state.lock:
            (self.state.hidden.add if hidden else self.state.hidden.discard)(app_id)
        return ok({})

    def remove(self, call):
        app_id = body_int(call.body(), "app_id")
        if app_id not in self.catalogue.entries:
            return refuse(UNKNOWN_APP, "app not found")
        with self.state.lock:
            self.state.removed.add(app_id)
        return ok({})

    def remove_dlc_red_point(self, call):
        body_int(call.body(), "app_id")
        return ok({})

    def reset_all(self, call):
        return ok({})

    def delete_third_party_account(self, call):
        account_id = urllib.parse.unquote(call.request.path[len("/app/v1/third_party_account/"):])
        app_id = str(call.int_arg("app_id"))
        with self.state.lock:
            account = self.state.third_party.get(app_id)
            if account is None or account["account_id"] != account_id:
                return refuse(UNKNOWN_APP, "no such account")
            del self.state.third_party[app_id]
        return ok({})


def register(routes, devserver, catalogue, state):
    lib = Library(catalogue, state)
    devserver.commands["webapi.brief_list"] = lambda message: lib.script_brief_list(
        devserver.scripts, message)
    base = "/app/v1/game_library/"
    routes.add("GET", BRIEF_LIST, lib.brief_list)
    routes.add("GET", base + "app", lib.app)
    routes.add("GET", base + "app_group", lib.app_group)
    routes.add("GET", base + "app/activity_news", lib.activity_news)
    routes.add("GET", base + "app/ownership", lib.ownership)
    routes.add("GET", base + "app/download_check", lib.download_check)
    routes.add("GET", base + "app/platform_check", lib.platform_check)
    routes.add("GET", base + "app/download_limit/status", lib.download_limit)
    routes.add("GET", base + "app/reg_limit/status", lib.reg_limit)
    routes.add("POST", base + "app/precheck", lib.precheck)
    routes.add("GET", base + "hidden_app/list", lib.hidden_list, personal=True)
    routes.add("POST", base + "hidden_app", lib.hide, personal=True)
    routes.add("POST", base + "app/remove", lib.remove, personal=True)
    routes.add("POST", base + "app/remove_dlc_red_point", lib.remove_dlc_red_point)
    routes.add("POST", base + "app/reset_all", lib.reset_all, personal=True)
    routes.add("DELETE", "/app/v1/third_party_account/", lib.delete_third_party_account,
               personal=True, prefix=True)
    return lib

"""Game start-up and play session: the start-up check, tips, the start-up report that hands out
a tick record id, the ticks and the exit that send it back."""

from .library import UNKNOWN_APP, body_int, bracketed_ids
from .routing import BadRequest, ok, refuse

UNKNOWN_TICK = 4005


class PlaySession:
    def __init__(self, catalogue, state, library):
        self.catalogue = catalogue
        self.state = state
        self.library = library

    def startup_check(self, call):
        app_ids = bracketed_ids(call.arg("app_ids"))
        bracketed_ids(call.arg("installed_on_ssd"))
        limits = self.catalogue.games["startup_limits"]
        items = []
        for app_id in app_ids:
            limit = limits.get(str(app_id))
            items.append({"app_id": app_id, "can_startup": limit is None,
                          "error_codes": [limit] if limit else [],
                          "game_lifecycle_monitor_conf": self.catalogue.games["lifecycle_monitor"]})
        return ok(items)

    def startup_tips(self, call):
        tips = self.catalogue.games["startup_tips"].get(str(call.int_arg("app_id")), "")
        return ok({"startup_tips": tips})

    def tips_action(self, call):
        body_int(call.body(), "app_id")
        return ok({})

    def startup(self, call):
        entry = self.library.entry(body_int(call.body(), "app_id"))
        if entry is None:
            return refuse(UNKNOWN_APP, "app not found")
        with self.state.lock:
            tick_id = self.state.next_tick_id
            self.state.next_tick_id += 1
            self.state.ticks[tick_id] = {"app_id": entry["app_id"], "ticks": 0, "exited": False}
        return ok({"startup_path": entry["startup_path"], "game_id": entry["game_id"],
                   "tick_record_id": tick_id})

    def _record(self, call):
        body = call.body()
        app_id, tick_id = body_int(body, "app_id"), body_int(body, "tick_record_id")
        record = self.state.ticks.get(tick_id)
        if record is None or record["app_id"] != app_id or record["exited"]:
            return None
        return record

    def tick(self, call):
        with self.state.lock:
            record = self._record(call)
            if record is None:
                return refuse(UNKNOWN_TICK, "unknown tick record")
            record["ticks"] += 1
            return ok({"tick": str(record["ticks"])})

    def exit(self, call):
        with self.state.lock:
            record = self._record(call)
            if record is None:
                return refuse(UNKNOWN_TICK, "unknown tick record")
            record["exited"] = True
        return ok({})

    def ticks(self, message):
        """webapi.ticks: the tick records, for tests."""
        with self.state.lock:
            return {"ticks": {str(k): dict(v) for k, v in self.state.ticks.items()}}


def register(routes, commands, catalogue, state, library):
    play = PlaySession(catalogue, state, library)
    base = "/app/v1/game_library/app/"
    routes.add("GET", base + "startup_check", play.startup_check, personal=True)
    routes.add("GET", base + "startup_tips", play.startup_tips, personal=True)
    routes.add("POST", base + "startup_tips/action", play.tips_action, personal=True)
    routes.add("POST", base + "startup", play.startup, personal=True)
    routes.add("POST", base + "tick", play.tick, personal=True)
    routes.add("POST", base + "exit", play.exit, personal=True)
    commands["webapi.ticks"] = play.ticks

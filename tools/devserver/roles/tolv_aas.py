"""The anti-addiction service of the account-and-payment role, under two base paths of its own:
MAIN_BASE (check_enter, client_enter, client_timing, client_quit, client_query_aas,
is_need_realname) and RULES_BASE (get_aas_rule/0). The tests hand both to the manager's
initialisation.

Every request is checked before it is answered:
  "X-Client-Sign"  HMAC-SHA256 of method + path and query + body, keyed with the text that
                   tolv.aas_key set (empty until then), compared in constant time;
  POST             "Content-Type: application/json" and a body byte-equal to its canonical compact
                   form (keys sorted, no blanks) followed by "\\n";
  GET              the form content type and a query of form-encoded pairs.
A failed check answers 403 {"code":403,"subcode":0,"msg":"sign error"} and is recorded.

State per sdkuid: the check-enter verdict, the enter reply, the online time added up by timing
reports, the quits, the query and need-real-name answers; the rules text is one for all.
Replies are HTTP 200 with the service's members at the top level.

Control commands:
  tolv.aas_key {key}                           the signing key
  tolv.aas_user {sdkuid, check_enter?, enter?, timing?, query?, realname?}
                                               members that replace that user's answers of the
                                               endpoint ({} each)
  tolv.aas_script {endpoint, replies}          replies (member objects) that the next calls of
                                               the endpoint take in turn, before the state's
  tolv.aas_rules {text}                        the rules text under "data"."1"
  tolv.aas_state {sdkuid}                      ({online_time, enters, timings, quits, checks,
                                               queries, realname_queries})
  tolv.aas_failures                            ({failures: [{method, path, reason}]})
  tolv.aas_reset                               back to the initial state
HTTP 500s, resets, held replies and the request record are the base server's.
"""

import collections
import hmac
import hashlib
import json
import re
import threading
import urllib.parse

from server import Response

MAIN_BASE = "/aas/"
RULES_BASE = "/aas_rule/"
SIGN_ERROR = {"code": 403, "subcode": 0, "msg": "sign error"}
FORM_TYPE = "application/x-www-form-urlencoded"
JSON_TYPE = "application/json"
FORM_PAIR = re.compile(r"[A-Za-z0-9_.~-]+=(?:[A-Za-z0-9_.~+-]|%[0-9A-F]{2})*")
ENDPOINTS = ("check_enter", "client_enter", "client_timing", "client_quit", "client_query_aas",
             "is_need_realname", "get_aas_rule")

DEFAULT_ANSWERS = {
    "check_enter": {"code": 200, "subcode": 0, "rm": "", "msg": ""},
    "client_enter": {"code": 200, "subcode": 0, "rm": "", "msg": "", "msg_tip": "",
                     "online_time_left": 5400, "next_timing_time": 1000060, "server_now": 1000000},
    "client_timing": {"code": 200, "subcode": 0, "rm": "", "msg": "", "msg_tip": "",
                      "next_timing_time": 1000060, "server_now": 1000000},
    "client_quit": {"code": 200, "subcode": 0, "server_now": 1000000},
    "client_query_aas": {"code": 200, "subcode": 0, "aas_guide": 0, "age_range": 4},
    "is_need_realname": {"code": 200, "subcode": 0, "force_realname": False, "msg": ""},
}


def canonical(value):
    return json.dumps(value, sort_keys=True, separators=(",", ":"), ensure_ascii=False) + "\n"


def client_sign(key, method, path_and_query, body):
    return hmac.new(key.encode(), method.encode() + path_and_query.encode() + body,
                    hashlib.sha256).hexdigest()


class User:
    def __init__(self):
        self.answers = {name: {} for name in DEFAULT_ANSWERS}
        self.online_time = 0
        self.counts = collections.Counter()
        self.sn = 0


class AasService:
    def __init__(self):
        self.lock = threading.Lock()
        self._clear()

    def _clear(self):
        self.key = ""
        self.users = collections.defaultdict(User)
        self.scripts = collections.defaultdict(collections.deque)
        self.rules = "防沉迷规则"
        self.failures = []

    # Checks ------------------------------------------------------------------------------------

    def check(self, request):
        """The parameters of a request that passes the checks, else the reason it fails."""
        path_and_query = request.path + ("?" + request.query if request.query else "")
        body = request.body or b""
        expected = client_sign(self.key, request.method, path_and_query,
                               body if request.method == "POST" else b"")
        given = request.headers.get("X-Client-Sign", "") or ""
        if not hmac.compare_digest(expected.encode(), given.encode()):
            return None, "signature"
        content_type = (request.headers.get("Content-Type", "") or "").split(";")[0].strip()
        if request.method == "POST":
            if content_type != JSON_TYPE:
                return None, "content type"
            try:
                params = json.loads(body.decode("utf-8"))
            except (UnicodeDecodeError, ValueError):
                return None, "body is not JSON"
            if not isinstance(params, dict) or canonical(params).encode() != body:
                return None, "body is not canonical"
            return params, None
        if content_type != FORM_TYPE:
            return None, "content type"
        pairs = request.query.split("&") if request.query else []
        if not all(FORM_PAIR.fullmatch(pair) for pair in pairs):
            return None, "query is not form-encoded"
        return {k: v[0] for k, v in urllib.parse.parse_qs(request.query,
                                                          keep_blank_values=True).items()}, None

    def refuse(self, request, reason):
        self.failures.append({"method": request.method, "path": request.path, "reason": reason})
        return Response(403, [("Content-Type", JSON_TYPE)], json.dumps(SIGN_ERROR).encode())

    # Answers -----------------------------------------------------------------------------------

    def answer(self, endpoint, user):
        if endpoint == "get_aas_rule":
            members = {"code": 200, "subcode": 0, "status": "ok", "data": {"1": self.rules}}
        else:
            members = dict(DEFAULT_ANSWERS[endpoint])
        if user is not None:
            members.update(user.answers.get(endpoint, {}))
        if self.scripts[endpoint]:
            members.update(self.scripts[endpoint].popleft())
        return members

    def serve(self, request, endpoint, method):
        if request.method != method:
            return Response(405, [("Allow", method)], b"")
        with self.lock:
            params, reason = self.check(request)
            if params is None:
                return self.refuse(request, reason)
            uid = str(params.get("sdkuid", ""))
            user = self.users[uid] if uid else None
            if user is not None:
                user.counts[endpoint] += 1
            members = self.answer(endpoint, user)
            if endpoint == "client_enter" and user is not None:
                user.sn += 1
                members.setdefault("role_enter_sn", "sn-{}-{}".format(uid, user.sn))
                user.online_time = 0
            elif endpoint == "client_timing" and user is not None:
                user.online_time += int(params.get("online_time", 0))
                left = user.answers["client_enter"].get(
                    "online_time_left", DEFAULT_ANSWERS["client_enter"]["online_time_left"])
                members.setdefault("online_time_left", max(0, left - user.online_time))
                members.setdefault("role_enter_sn", params.get("role_enter_sn", ""))
        return Response(200, [("Content-Type", JSON_TYPE)],
                        json.dumps(members, ensure_ascii=False).encode())

    # Control -----------------------------------------------------------------------------------

    def set_key(self, message):
        with self.lock:
            self.key = str(message.get("key", ""))
        return {}

    def set_user(self, message):
        with self.lock:
            user = self.users[str(message["sdkuid"])]
            for name, field in (("check_enter", "check_enter"), ("client_enter", "enter"),
                                ("client_timing", "timing"), ("client_query_aas", "query"),
                                ("is_need_realname", "realname")):
                if field in message:
                    user.answers[name] = dict(message[field])
        return {}

    def script(self, message):
        endpoint = message["endpoint"]
        if endpoint not in ENDPOINTS:
            raise ValueError("unknown endpoint {!r}".format(endpoint))
        with self.lock:
            self.scripts[endpoint].extend(dict(r) for r in message.get("replies", []))
        return {}

    def set_rules(self, message):
        with self.lock:
            self.rules = str(message.get("text", ""))
        return {}

    def read_state(self, message):
        with self.lock:
            user = self.users[str(message["sdkuid"])]
            return {"online_time": user.online_time, "enters": user.counts["client_enter"],
                    "timings": user.counts["client_timing"], "quits": user.counts["client_quit"],
                    "checks": user.counts["check_enter"],
                    "queries": user.counts["client_query_aas"],
                    "realname_queries": user.counts["is_need_realname"]}

    def read_failures(self, _message):
        with self.lock:
            return {"failures": list(self.failures)}

    def control_reset(self, _message):
        with self.lock:
            self._clear()
        return {}


def register(devserver):
    service = AasService()
    for endpoint in ENDPOINTS[:-1]:
        method = "GET" if endpoint in ("client_query_aas", "is_need_realname") else "POST"
        for verb in ("GET", "POST"):
            devserver.router.add(verb, MAIN_BASE + endpoint,
                                 lambda request, e=endpoint, m=method: service.serve(request, e, m))
    devserver.router.add("GET", RULES_BASE + "get_aas_rule/0",
                         lambda request: service.serve(request, "get_aas_rule", "GET"))
    commands = devserver.commands
    commands["tolv.aas_key"] = service.set_key
    commands["tolv.aas_user"] = service.set_user
    commands["tolv.aas_script"] = service.script
    commands["tolv.aas_rules"] = service.set_rules
    commands["tolv.aas_state"] = service.read_state
    commands["tolv.aas_failures"] = service.read_failures
    commands["tolv.aas_reset"] = service.control_reset
    return service

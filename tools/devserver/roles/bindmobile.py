"""The bind-mobile service of the account library: six calls under "api/bind_mobile/v3/client/"
at the bind-mobile hosts' base paths ("/" unless the settings name other paths), with a state per
user_id. The account-and-payment role (roles/tolv.py) registers it.

Wire: every reply is HTTP 200 with {"code", "msg", ...} at the top level; code 0 is success.
Parameters come from the query (GET) or the form body (POST). Numbers travel in wire form: the
country code without "+", a dash and the national number; replies carry them masked
("86-138****1111", "852-5555****").

Every call needs "X-Tolv-Timestamp" (decimal, within 300 s of the server's clock) and the common
parameters: "cv" "c2.1.0", a "game_id" of the catalogue, "jf_game_id", "app_mode" 1 or 2,
"login_channel", "app_channel", and "gas_env" absent or "test". query_v2 issues the token that
every later call of that user must carry.

The service's own codes:
  9201  "X-Tolv-Timestamp" missing, not decimal or too far from the server's clock
  9202  a common parameter is missing or wrong (the msg names it)
  9203  a parameter of the call is missing or malformed (the msg names it)
  9204  unknown or stale token
  9205  wrong or missing SMS code
  9206  the number does not match
  9207  wrong or missing face ticket or update ticket
  3004, 3009  the previous / current number needs an SMS first (when control asks)

Control commands:
  tolv.bind_mobile {user_id, bound?, history?, login_type?, need_reverify_bound_mobile?,
                    user_bind_status?, sms_first?, face_ticket?, link?}
                      the user's state: full wire numbers ("" for none); "sms_first" makes the
                      confirm calls (bind_type 3 and 6) answer 3004 / 3009; "face_ticket" the
                      ticket bind_type 7 needs (any non-empty one when unset); "link" {
                      need_guide_update, unique_history_mask_mobile_num, verify_type,
                      update_ticket} the members of the next successful link's reply
  tolv.bind_config {role_upgrade?, allow_oversea?, verify_type?, country_codes?}
                      the config reply; "country_codes" a list of [code, name]
  tolv.bind_sms {user_id, number, send_type}    the latest unused code sent to that number
                                                ({code}, "" for none)
  tolv.bind_state {user_id}                     the user's state ({bound, history, ...})
"""

import hashlib
import json
import secrets
import threading
import time
import urllib.parse

from server import Response

PREFIX = "api/bind_mobile/v3/client/"
CLIENT_VERSION = "c2.1.0"
TIMESTAMP_WINDOW = 300
DEFAULT_COUNTRIES = [["86", "中国大陆"], ["852", "中国香港"], ["853", "中国澳门"], ["886", "中国台湾"],
                     ["1", "美国"]]


class Refusal(Exception):
    def __init__(self, code, msg):
        super().__init__(msg)
        self.code = code
        self.msg = msg


def answer(code=0, msg="ok", **members):
    body = dict(members, code=code, msg=msg)
    return Response(200, [("Content-Type", "application/json")],
                    json.dumps(body, ensure_ascii=False, separators=(",", ":")).encode())


def mask(wire):
    """The masked wire form of a full wire number; "" stays ""."""
    if not wire:
        return ""
    code, _, national = wire.partition("-")
    if code == "86":
        return "{}-{}****{}".format(code, national[:3], national[-4:])
    return "{}-{}****".format(code, national[:4])


def countries_hash(countries):
    return hashlib.md5(json.dumps(countries, separators=(",", ":")).encode()).hexdigest()


class User:
    def __init__(self):
        self.bound = ""
        self.history = ""
        self.login_type = 1
        self.need_reverify_bound_mobile = 0
        self.user_bind_status = 0
        self.sms_first = False
        self.face_ticket = ""
        self.link = {}
        self.token = None
        self.update_ticket = None
        self.old_number = ""  # the number whose games an update_bound_games moves

    def public(self):
        return {"bound": self.bound, "history": self.history, "login_type": self.login_type,
                "need_reverify_bound_mobile": self.need_reverify_bound_mobile,
                "user_bind_status": self.user_bind_status, "token": self.token}


class BindMobileService:
    def __init__(self, games, clock=time.time):
        self.games = set(games)
        self.clock = clock
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        with self.lock:
            self.users = {}
            self.sms = {}  # (user_id, number, send_type) -> code
            self.config = {"role_upgrade": 0, "allow_oversea": 1, "verify_type": 0,
                           "country_codes": DEFAULT_COUNTRIES}

    def user(self, user_id):
        return self.users.setdefault(user_id, User())

    # Control ----------------------------------------------------------------------------------

    def set_user(self, message):
        with self.lock:
            user = self.user(str(message["user_id"]))
            for key in ("bound", "history", "login_type", "need_reverify_bound_mobile",
                        "user_bind_status", "sms_first", "face_ticket", "link"):
                if key in message:
                    setattr(user, key, message[key])
            return user.public()

    def set_config(self, message):
        with self.lock:
            for key in ("role_upgrade", "allow_oversea", "verify_type", "country_codes"):
                if key in message:
                    self.config[key] = message[key]
            return {}

    def read_sms(self, message):
        with self.lock:
            key = (str(message["user_id"]), message["number"], str(message["send_type"]))
            return {"code": self.sms.get(key, "")}

    def read_state(self, message):
        with self.lock:
            return self.user(str(message["user_id"])).public()

    # Calls ------------------------------------------------------------------------------------

    def serve(self, request):
        call = request.path.rsplit("/", 1)[-1]
        handler = {("GET", "config"): self.client_config, ("GET", "query_v2"): self.query,
                   ("POST", "check_bound_mobile"): self.check_bound_mobile,
                   ("POST", "send_sms"): self.send_sms, ("POST", "update"): self.update,
                   ("POST", "update_bound_games"): self.update_bound_games}.get(
                       (request.method, call))
        if handler is None:
            return Response(404, [("Content-Type", "application/json")],
                            b'{"code":404,"msg":"not found"}')
        text = request.query if request.method == "GET" else request.body.decode("utf-8",
                                                                                 "replace")
        params = {k: v[-1] for k, v in urllib.parse.parse_qs(text,
                                                              keep_blank_values=True).items()}
        try:
            self.check_timestamp(request.headers.get("X-Tolv-Timestamp"))
            self.check_common(params)
            with self.lock:
                return handler(params)
        except Refusal as refusal:
            return answer(refusal.code, refusal.msg)

    def check_timestamp(self, value):
        if value is None or not value.isdigit():
            raise Refusal(9201, "bad timestamp")
        if abs(int(value) - self.clock()) > TIMESTAMP_WINDOW:
            raise Refusal(9201, "timestamp out of range")

    def check_common(self, params):
        rules = (("cv", lambda v: v == CLIENT_VERSION), ("game_id", lambda v: v in self.games),
                 ("jf_game_id", lambda v: True), ("app_mode", lambda v: v in ("1", "2")),
                 ("login_channel", lambda v: True), ("app_channel", lambda v: True))
        for key, valid in rules:
            if key not in params or not valid(params[key]):
                raise Refusal(9202, "common parameter " + key)
        if params.get("gas_env", "test") != "test":
            raise Refusal(9202, "common parameter gas_env")

    @staticmethod
    def need(params, *keys):
        for key in keys:
            if not params.get(key):
                raise Refusal(9203, "parameter " + key)

    def signed_in(self, params):
        """The user of a call that needs the query's token."""
        self.need(params, "user_id", "scene", "token")
        user = self.users.get(params["user_id"])
        if user is None or user.token is None or not secrets.compare_digest(
                user.token, params["token"]):
            raise Refusal(9204, "token invalid")
        return user

    def client_config(self, params):
        countries = self.config["country_codes"]
        codes = {"hash": countries_hash(countries)}
        if params.get("country_codes_hash") != codes["hash"]:
            codes["list"] = countries
        return answer(use_yd_sdk=0, allow_oversea=self.config["allow_oversea"],
                      verify_type=self.config["verify_type"],
                      role_upgrade=self.config["role_upgrade"], country_codes=codes)

    def query(self, params):
        self.need(params, "user_id", "scene")
        user = self.user(params["user_id"])
        user.token = "bmt-" + secrets.token_hex(12)
        return answer(mask_bound_mobile_num=mask(user.bound),
                      mask_history_mobile_num=mask(user.history), token=user.token,
                      login_type=user.login_type,
                      need_reverify_bound_mobile=user.need_reverify_bound_mobile,
                      user_bind_status=user.user_bind_status)

    def check_bound_mobile(self, params):
        user = self.signed_in(params)
        self.need(params, "mobile_num")
        if not user.bound or params["mobile_num"] != user.bound:
            raise Refusal(9206, "手机号不匹配")
        return answer()

    def send_sms(self, params):
        user = self.signed_in(params)
        self.need(params, "send_type")
        send_type = params["send_type"]
        number = {"1": params.get("mobile_num", ""), "2": user.bound, "3": user.history,
                  "4": user.old_number}.get(send_type)
        if number is None or "-" not in number or not number.partition("-")[2]:
            raise Refusal(9203, "parameter mobile_num")
        code = "{:06d}".format(secrets.randbelow(1000000))
        self.sms[(params["user_id"], number, send_type)] = code
        return answer(msg="验证码已发送")

    def code_matches(self, params, number, send_type):
        expected = self.sms.get((params["user_id"], number, send_type))
        given = params.get("sms_code", "")
        if not expected or not secrets.compare_digest(expected.encode(), given.encode()):
            raise Refusal(9205, "验证码错误")
        del self.sms[(params["user_id"], number, send_type)]

    def update(self, params):
        user = self.signed_in(params)
        self.need(params, "bind_type", "sub_flow")
        bind_type = params["bind_type"]
        members = {}
        if bind_type == "2":
            self.need(params, "mobile_num")
            self.code_matches(params, params["mobile_num"], "1")
            if user.bound and user.bound != params["mobile_num"]:
                user.history = user.bound
            user.old_number = user.history
            user.bound = params["mobile_num"]
            members = {k: user.link[k] for k in ("need_guide_update",
                                                  "unique_history_mask_mobile_num",
                                                  "verify_type", "update_ticket")
                       if k in user.link}
            user.update_ticket = members.get("update_ticket")
        elif bind_type == "3":
            if user.sms_first:
                raise Refusal(3004, "需要验证曾用手机号")
            user.bound = user.history
        elif bind_type == "4":
            self.code_matches(params, user.history, "3")
            user.bound = user.history
        elif bind_type == "5":
            self.code_matches(params, user.bound, "2")
        elif bind_type == "6":
            if user.sms_first:
                raise Refusal(3009, "需要验证当前手机号")
        elif bind_type == "7":
            ticket = params.get("face_ticket", "")
            if not ticket or (user.face_ticket and ticket != user.face_ticket):
                raise Refusal(9207, "face ticket invalid")
        else:
            raise Refusal(9203, "parameter bind_type")
        return answer(mask_bound_mobile_num=mask(user.bound), **members)

    def update_bound_games(self, params):
        user = self.signed_in(params)
        self.need(params, "update_ticket")
        if not user.update_ticket or params["update_ticket"] != user.update_ticket:
            raise Refusal(9207, "update ticket invalid")
        history = params.get("history_mobile_num", "")
        if history and history != user.old_number:
            raise Refusal(9206, "手机号不匹配")
        if params.get("sms_code"):
            self.code_matches(params, user.old_number, "4")
        user.update_ticket = None
        return answer(msg="已将关联游戏更新为新手机号")


def base_paths(settings):
    paths = set()
    for key in ("tolv/host/bindMobileProduction", "tolv/host/bindMobileTest"):
        path = urllib.parse.urlsplit(settings.value(key) or "").path or "/"
        paths.add(path if path.endswith("/") else path + "/")
    return paths


def register(devserver, games):
    service = BindMobileService(games)
    for base in base_paths(devserver.settings):
        for method in ("GET", "POST"):
            devserver.router.add(method, base + PREFIX, service.serve, prefix=True)
    commands = devserver.commands
    commands["tolv.bind_mobile"] = service.set_user
    commands["tolv.bind_config"] = service.set_config
    commands["tolv.bind_sms"] = service.read_sms
    commands["tolv.bind_state"] = service.read_state
    return service

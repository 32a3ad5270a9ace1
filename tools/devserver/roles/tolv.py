"""The account-and-payment service of the in-game account library, with the real-name guide and
the translation service beside it, answered from the sample catalogue and an in-memory state.

It answers under the API base path of every environment ("/tolv/", "/tolv_test/",
"/tolv_sandbox/": one state, the prefix is recorded with each call), at the real-name guide base
and at the translation base ("/" unless the settings name other paths).

Wire: a success is 200 (201 where the role creates something) with the record's members at the
top level beside "code" 200 and "msg" "ok"; a refusal is 4xx with {"code", "reason"} and the
members its code brings. Parameters come from the query (GET) or the form body (POST);
"_cloud_extra_base64" always from the query, and "un" raw from the query.

Every request needs the form content type and the common parameters ("game_id" equal to the
path's or a known game, "cv" the client version, "mcount_app_key", "app_type" "games", a decimal
"process_id" and the three transaction ids). The client platform's QR-code sign-in (GET
api/qrcode/create_login and api/qrcode/query with "cv" "c0.0.0") is exempt and answers its
refusals with status 200.

The role's own codes:
  9001  the form content type is missing
  9002  a common parameter is missing or wrong (the reason names it)
  9003  a parameter of the route is missing or malformed (the reason names it)
  9004  "params" does not decrypt under the device key, or its members are not the route's
  9005  "un" is not the Base64 of the user name or mobile number
  9006  "Authorization" is not the environment's billing credential
  9007  "X-Tolv-Timestamp" is not decimal or not within 300 s of the server's clock
  9008  "encrypt_code" is not a confirmed, unused login code or ticket under the device key
  9009  unknown account or wrong password or one-time code
  9010  wrong or missing SMS code
  9011  unknown order, code, event, ticket or contract
  9012  wrong second factor of a payment
  9013  the order cannot be paid that way (unknown or unoffered pay method, closed order)
  404, 405  unknown route, wrong method

Control commands (answers in brackets):
  tolv.reset                                  back to the catalogue's state
  tolv.qrcode {uuid, action, user_id?}        "scan", "confirm" ({code}), "expire", "cancel"
  webapi.qrcode {uuid, action}                the same, for the client platform's sign-in
  tolv.order {user_id?, game_id?, amount?, methods?, status?}   a new order ({order_id})
  tolv.order_status {order_id, status}        sets an order's status
  tolv.event {event_id, status}               sets a pay-confirm event's status
  tolv.contract {user_id?, sign_type?, status}   sets the contract state
  tolv.sms {target}                           the latest SMS code sent to a number or user ({code})
  tolv.tokens {user_id?}                      issued tokens ({tokens: [{token, user_id, ...}]})
  tolv.tickets                                login tickets and confirmed codes ({tickets})
  tolv.end_token {token}                      the token answers 1314 from now on
  tolv.verify {route, two_step?}              the next request to route answers 1351 ({})
  tolv.verifications                          demanded verifications ({verifications})
  tolv.complete_verification {id?}            runs the held request ({id, ticket, reply})
  tolv.config {name, value}                   replaces a configuration (see CONFIG_NAMES)
  tolv.login_methods {value}                  replaces the login-method configuration
  tolv.translation {value}                    replaces the translation file ({md5})
  tolv.reports                                device reports and decrypted uploads
  tolv.calls                                  the routes answered, with prefix and parameters
  tolv.wait_held {timeout?}                   returns once a status poll is held
"""

import base64
import copy
import hashlib
import json
import os
import re
import secrets
import threading
import time
import urllib.parse

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

from server import Response
from roles.webapi.catalogue import CATALOGUE_DIR
from roles.webapi.samples import png

CLIENT_VERSION = "c4.17.2"
PLATFORM_CLIENT_VERSION = "c0.0.0"
PLATFORM_ROUTES = ("api/qrcode/create_login", "api/qrcode/query")
FORM = "application/x-www-form-urlencoded"
HOLD_SECONDS = 10.0
CLOCK_SKEW = 300
ENVIRONMENTS = {"/tolv/": "production", "/tolv_test/": "test", "/tolv_sandbox/": "sandbox"}
SIX_FIELDS = "nickname,avatar,realname_status,mobile_bind_status,mask_related_mobile,related_login_status"
DESCRIPTION = ("mac", "unique_id", "brand", "device_name", "device_type", "device_model",
               "resolution", "system_name", "system_version")
TRANSACTION_IDS = ("mcount_transaction_id", "vsk_transaction_id", "transid")

# The service's codes.
LOCKED, TOKEN_INVALID, DEVICE_UNKNOWN, TOKEN_ENDED = 1304, 1306, 1311, 1314
FROZEN, CODE_EXPIRED, CODE_CANCELLED, VERIFY = 1343, 1345, 1349, 1351
UP_SMS, SMS_ONLY, OTP_REQUIRED = 1373, 1395, 1412
# The role's own codes (see above).
FORM_REQUIRED, COMMON_PARAMS, BAD_PARAMS, BAD_BLOCK, BAD_UN = 9001, 9002, 9003, 9004, 9005
UNAUTHORIZED, BAD_TIMESTAMP, BAD_LOGIN_CODE, WRONG_CREDENTIALS = 9006, 9007, 9008, 9009
WRONG_SMS, UNKNOWN, WRONG_FACTOR, NOT_PAYABLE = 9010, 9011, 9012, 9013
STATUS = {TOKEN_INVALID: 401, TOKEN_ENDED: 401, UNAUTHORIZED: 403, UNKNOWN: 404, 404: 404,
          405: 405}

# What the catalogue does not hold of its accounts. Flags: "locked" (1304), "frozen" (1343),
# "sms_only" (1395: no password sign-in), "otp" (1412 without the one-time code), "up_sms" (the
# number must send an SMS itself: 1373 with need_code false).
ACCOUNTS = {
    "1001": {"password": "player-one-pass", "mobile": "13800001001", "flags": []},
    "1002": {"password": "alice-pass", "mobile": "13800001002", "flags": ["otp"],
             "otp": "246810"},
    "1003": {"password": "bob-pass", "mobile": "13800001003", "flags": ["locked"]},
    "1004": {"password": "carol-pass", "mobile": "13800001004", "flags": ["frozen"]},
    "1005": {"password": "dave-pass", "mobile": "13800001005", "flags": ["sms_only", "up_sms"]},
}
UP_SMS_NUMBER = "10690000"


def fresh(prefix):
    return prefix + secrets.token_hex(12)


def compact(value):
    return json.dumps(value, separators=(",", ":"), sort_keys=True, ensure_ascii=False)


def aes_ecb_decrypt(key_hex, block_hex):
    """The plain bytes of an AES-ECB, PKCS#7 block written in hexadecimal; ValueError when the
    key, the digits or the padding are wrong."""
    key = bytes.fromhex(key_hex)
    data = bytes.fromhex(block_hex)
    if not data or len(data) % 16:
        raise ValueError("block length {} is not a whole number of AES blocks".format(len(data)))
    decryptor = Cipher(algorithms.AES(key), modes.ECB()).decryptor()
    plain = decryptor.update(data) + decryptor.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return unpadder.update(plain) + unpadder.finalize()


def reply(status=200, **members):
    body = dict(members, code=200, msg="ok")
    return Response(status, [("Content-Type", "application/json")], compact(body).encode())


def html(title):
    body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{0}</title></head>" \
           "<body><h1>{0}</h1></body></html>".format(title)
    return Response(200, [("Content-Type", "text/html; charset=utf-8")], body.encode())


class Refusal(Exception):
    """A refused request: its code, reason and the members the code brings."""

    def __init__(self, code, reason, **members):
        super().__init__(reason)
        self.code = code
        self.reason = reason
        self.members = members

    def response(self, platform_shape):
        if platform_shape:  # the client platform reads the top-level code of a 200 reply
            body = dict(self.members, code=self.code, msg=self.reason)
            status = 200
        else:
            body = dict(self.members, code=self.code, reason=self.reason)
            status = STATUS.get(self.code, 400)
        return Response(status, [("Content-Type", "application/json")], compact(body).encode())


class Call:
    """One request as a handler sees it: the base path, the identifiers of the path and the
    parameters."""

    def __init__(self, request, base, ids):
        self.request = request
        self.base = base
        self.ids = ids
        query = request.query
        self.raw_query = dict(item.partition("=")[::2] for item in query.split("&") if item)
        if request.method == "GET":
            self.params = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))
        else:
            self.params = dict(urllib.parse.parse_qsl(request.body.decode("utf-8", "replace"),
                                                      keep_blank_values=True))
            extra = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))
            if "_cloud_extra_base64" in extra:
                self.params["_cloud_extra_base64"] = extra["_cloud_extra_base64"]
        self.platform_shape = False

    def arg(self, name, default=""):
        return self.params.get(name, default)

    def need(self, *names):
        for name in names:
            if name not in self.params:
                raise Refusal(BAD_PARAMS, "{} is missing".format(name))
        return [self.params[name] for name in names]

    def number(self, name):
        text = self.need(name)[0]
        if not re.fullmatch(r"-?[0-9]+", text):
            raise Refusal(BAD_PARAMS, "{} is not a decimal number: {!r}".format(name, text))
        return int(text)

    def api_base(self):
        return "https://{}{}".format(self.request.headers.get("Host", ""), self.base)


class Route:
    def __init__(self, method, pattern, handler, kind, client_versions, checked):
        self.method = method
        self.checked = checked
        self.regex = re.compile(re.sub(r"\\\{(\w+)\\\}", r"(?P<\1>[^/?]+?)", re.escape(pattern)))
        self.pattern = pattern
        self.handler = handler
        self.kind = kind  # "api", "guide" or "translation"
        self.client_versions = client_versions


class State:
    """What the service remembers; `cond` guards it and wakes held polls on every change."""

    def __init__(self, games, users):
        self._games = games
        self._users = users
        self.player = users["player"]
        self.holding = 0             # polls waiting for a change
        self.cond = threading.Condition(threading.RLock())
        self.reset()

    def reset(self):
        with self.cond:
            self.games = {str(g["app_id"]): g.get("game_id") or self._games["full_entry"]["game_id"]
                          for g in self._games["games"]}
            self.users = {}
            for account in self._users["accounts"]:
                uid = account["login"]["id"]
                extra = ACCOUNTS.get(uid, {"password": uid, "mobile": "1390000" + uid, "flags": []})
                self.users[uid] = {"login": account["login"], "password": extra["password"],
                                   "mobile": extra["mobile"], "flags": list(extra["flags"]),
                                   "otp": extra.get("otp", ""), "realname_status": 0,
                                   "need_aas": False, "password_set": True,
                                   "rl_status": 0}
            self.devices = {}        # device id -> {"key", "udid", "description", "pelv"}
            self.tokens = {}         # token -> {"user_id", "device_id", "state"}
            self.tickets = {}        # login ticket -> user id
            self.sms = {}            # number or user id -> latest SMS code
            self.sms_tickets = {}    # ticket of a verified SMS sign-in -> mobile number
            self.upsms = {}          # upstream-SMS ticket -> {"mobile", "content"}
            self.risk_tickets = {}   # rl_verify_ticket -> user id
            self.qrcodes = {}        # uuid -> {"kind", "status", "expired", "cancelled", ...}
            self.login_codes = {}    # confirmed login code -> user id
            self.orders = {}
            self.events = {}
            self.contracts = {}      # user id -> {"sign_type", "status", "priority"}
            self.balances = {}
            self.verify_next = {}    # route pattern -> two-step flag
            self.verifications = []
            self.reports = []
            self.uploads = []
            self.calls = []
            self.configs = default_configs()
            self.cond.notify_all()

    def changed(self):
        self.cond.notify_all()

    def hold(self, read, seen):
        """Waits until read() differs from `seen` (both as text) or HOLD_SECONDS pass; returns
        the last read()."""
        with self.cond:
            self.holding += 1
            self.cond.notify_all()
            try:
                self.cond.wait_for(lambda: str(read()) != seen, HOLD_SECONDS)
                return read()
            finally:
                self.holding -= 1

    def wait_held(self, timeout):
        with self.cond:
            return self.cond.wait_for(lambda: self.holding > 0, timeout)

    def user_by_name(self, name):
        return next((uid for uid, u in self.users.items()
                     if name in (u["login"]["account_name"], u["login"]["id"], u["mobile"])), None)

    def issue_token(self, uid, device_id):
        token = fresh("tk-")
        self.tokens[token] = {"user_id": uid, "device_id": device_id, "state": "live",
                              "ext_access_token": fresh("ext-")}
        return token

    def user_json(self, uid, token, **extra):
        user = self.users[uid]
        login = user["login"]
        issued = self.tokens.get(token, {})
        mobile = user["mobile"]
        value = {"id": uid, "token": token, "login_type": 1,
                 "client_username": login["account_name"], "display_username": login["name"],
                 "ext_access_token": issued.get("ext_access_token", ""),
                 "nickname": login["name"], "avatar": login["avatar"], "need_mask": False,
                 "login_channel": "tolv", "pc_ext_info": {"src_client_type": 1},
                 "realname_status": user["realname_status"], "need_aas": user["need_aas"],
                 "realname_verify_status": user["realname_status"], "mobile_bind_status": 1,
                 "related_login_status": user["rl_status"],
                 "mask_related_mobile": mobile[:3] + "****" + mobile[-4:],
                 "welcome_extra_msg": "", "from_qrcode": False}
        value.update(extra)
        return value


def default_configs():
    return {}


class Tolv:
    """The routes and their checks."""

    def __init__(self, devserver, state):
        self.devserver = devserver
        self.settings = devserver.settings
        self.state = state
        self.routes = []

    # Routing ---------------------------------------------------------------------------------

    def add(self, method, pattern, handler, kind="api", client_versions=(CLIENT_VERSION,),
            checked=True):
        self.routes.append(Route(method, pattern, handler, kind, client_versions, checked))

    def bases(self):
        """Base path -> kind of the routes answered there."""
        bases = {path: "api" for path in ENVIRONMENTS}
        bases[self._setting_path("tolv/host/commonServerProduction")] = "guide"
        bases[self._setting_path("tolv/host/translation")] = "translation"
        return bases

    def _setting_path(self, key):
        path = urllib.parse.urlsplit(self.settings.value(key) or "").path or "/"
        return path if path.endswith("/") else path + "/"

    def register(self):
        for base, kind in self.bases().items():
            routes = [r for r in self.routes if r.kind == kind]
            for method in {r.method for r in routes} | {"GET", "POST", "PUT", "DELETE"}:
                self.devserver.router.add(method, base,
                                          lambda request, b=base, rs=routes: self.serve(request, b, rs),
                                          prefix=True)

    def serve(self, request, base, routes):
        tail = request.path[len(base):]
        matched = [(r, r.regex.fullmatch(tail)) for r in routes]
        matched = [(r, m) for r, m in matched if m]
        if not matched:
            return Refusal(404, "not found").response(False)
        route, match = next(((r, m) for r, m in matched if r.method == request.method),
                            (None, None))
        if route is None:
            response = Refusal(405, "method not allowed").response(False)
            response.headers.append(("Allow", ", ".join(sorted({r.method for r, _ in matched}))))
            return response
        call = Call(request, base, match.groupdict())
        with self.state.cond:
            self.state.calls.append({"prefix": base, "route": route.pattern,
                                     "method": request.method, "params": dict(call.params)})
        try:
            if route.pattern in PLATFORM_ROUTES and call.arg("cv", None) in (
                    PLATFORM_CLIENT_VERSION, None):
                call.platform_shape = True
            elif route.checked:
                self.check_common(call, route)
                self.demanded_verification(call, route)
            return route.handler(call)
        except Refusal as refusal:
            return refusal.response(call.platform_shape)

    # Checks ----------------------------------------------------------------------------------

    def check_common(self, call, route):
        content_type = call.request.headers.get("Content-Type", "")
        if content_type.split(";")[0].strip().lower() != FORM:
            raise Refusal(FORM_REQUIRED, "Content-Type must be " + FORM)
        params = call.params

        def wrong(name):
            return Refusal(COMMON_PARAMS, "common parameter {} is missing or wrong: {!r}".format(
                name, params.get(name)))

        game = call.ids.get("game")
        if game is not None and params.get("game_id") != game:
            raise wrong("game_id")
        if params.get("game_id") not in self.state.games:
            raise wrong("game_id")
        if params.get("cv") not in route.client_versions:
            raise wrong("cv")
        if params.get("mcount_app_key") != self.settings.value("tolv/mcount/appKey"):
            raise wrong("mcount_app_key")
        if params.get("app_type") != "games":
            raise wrong("app_type")
        if not re.fullmatch(r"[0-9]+", params.get("process_id", "")):
            raise wrong("process_id")
        for name in TRANSACTION_IDS:
            if name not in params:
                raise wrong(name)

    def billing_credential(self, call):
        return self.settings.value("tolv/billing/" + ENVIRONMENTS[call.base])

    def check_timestamp(self, call):
        stamp = call.request.headers.get("X-Tolv-Timestamp", "")
        if not re.fullmatch(r"[0-9]+", stamp) or abs(int(stamp) - time.time()) > CLOCK_SKEW:
            raise Refusal(BAD_TIMESTAMP, "X-Tolv-Timestamp is not the current time: " + repr(stamp))

    def device(self, device_id):
        device = self.state.devices.get(device_id)
        if device is None:
            raise Refusal(DEVICE_UNKNOWN, "设备无效")
        return device

    def token_user(self, call, token, device_id=None, user_id=None):
        """The user of a live token issued for that user and device."""
        with self.state.cond:
            issued = self.state.tokens.get(token)
            if issued is not None and issued["state"] == "ended":
                raise Refusal(TOKEN_ENDED, "您的登录已失效，请重新登录")
            if (issued is None or issued["state"] != "live"
                    or (device_id is not None and issued["device_id"] != device_id)
                    or (user_id is not None and issued["user_id"] != user_id)):
                raise Refusal(TOKEN_INVALID, "登录已过期，请重新登录")
            return issued["user_id"]

    def block(self, call, device_id, names, optional=()):
        """The decrypted "params" block: a JSON object holding exactly `names` and any of
        `optional`."""
        device = self.device(device_id)
        try:
            plain = aes_ecb_decrypt(device["key"], call.need("params")[0])
            value = json.loads(plain.decode("utf-8"))
        except ValueError as e:
            raise Refusal(BAD_BLOCK, "params cannot be read under the device key: {}".format(e))
        if not isinstance(value, dict) or not (set(names) <= set(value) <= set(names) | set(optional)):
            raise Refusal(BAD_BLOCK, "params holds {} instead of {}".format(
                sorted(value) if isinstance(value, dict) else value, sorted(names)))
        return value, plain

    def check_un(self, call, expected):
        un = urllib.parse.unquote(call.raw_query.get("un", "")) if "%" in call.raw_query.get(
            "un", "") else call.raw_query.get("un", "")
        if un != base64.b64encode(expected.encode()).decode():
            raise Refusal(BAD_UN, "un is not the Base64 of {!r}".format(expected))

    def demanded_verification(self, call, route):
        with self.state.cond:
            if route.pattern not in self.state.verify_next:
                return
            two_step = self.state.verify_next.pop(route.pattern)
            entry = {"id": len(self.state.verifications) + 1, "route": route.pattern,
                     "ticket": fresh("2fa-") if two_step else "", "state": "pending",
                     "call": call, "handler": route.handler, "reply": None}
            self.state.verifications.append(entry)
            self.state.changed()
        raise Refusal(VERIFY, "需要进行安全验证",
                      verify_url="{}page/verify/{}".format(call.api_base(), entry["id"]),
                      two_step_verify_ticket=entry["ticket"])

    # Devices ---------------------------------------------------------------------------------

    def register_device(self, call):
        udid, init = call.need("udid", "init_pelv_device")
        if init != "0":
            raise Refusal(BAD_PARAMS, "init_pelv_device must be 0")
        description = {name: call.need(name)[0] for name in DESCRIPTION}
        device_id = fresh("dev-")
        key = secrets.token_hex(16)
        with self.state.cond:
            self.state.devices[device_id] = {"key": key, "udid": udid, "description": description,
                                             "pelv": None}
            self.state.changed()
        return reply(201, device={"id": device_id, "key": key})

    def transform(self, call):
        device_id = call.ids["device"]
        value, _ = self.block(call, device_id, ("device_id", "udid") + DESCRIPTION)
        if value["device_id"] != device_id:
            raise Refusal(BAD_BLOCK, "params device_id differs from the path")
        with self.state.cond:
            device = self.state.devices[device_id]
            if device["pelv"] is None:
                device["pelv"] = {"pelv_device_id": fresh("pelv-"),
                                  "pelv_device_key": secrets.token_hex(16)}
            pelv = dict(device["pelv"])
        return reply(device=dict(pelv, id=device_id))

    # Sign-in ---------------------------------------------------------------------------------

    def refuse_flags(self, uid, otp_code=None):
        user = self.state.users[uid]
        flags = user["flags"]
        if "locked" in flags:
            raise Refusal(LOCKED, "账号已被锁定")
        if "frozen" in flags:
            raise Refusal(FROZEN, "账号已被冻结")
        if otp_code is not None and "sms_only" in flags:
            raise Refusal(SMS_ONLY, "该账号仅支持短信验证码登录")
        if otp_code is not None and "otp" in flags:
            if not otp_code:
                raise Refusal(OTP_REQUIRED, "请输入动态口令")
            if otp_code != user["otp"]:
                raise Refusal(WRONG_CREDENTIALS, "动态口令错误")

    def login(self, call):
        device_id = call.ids["device"]
        call.need("opt_fields")
        value, _ = self.block(call, device_id, ("username", "password", "unique_id"), ("otp_code",))
        self.check_un(call, value["username"])
        with self.state.cond:
            uid = self.state.user_by_name(value["username"])
            if uid is None or value["password"] != hashlib.md5(
                    self.state.users[uid]["password"].encode()).hexdigest():
                raise Refusal(WRONG_CREDENTIALS, "账号或密码错误")
            if "otp_code" in value and not value["otp_code"]:
                raise Refusal(BAD_BLOCK, "otp_code is sent empty")
            self.refuse_flags(uid, value.get("otp_code", ""))
            token = self.state.issue_token(uid, device_id)
            return reply(user=self.state.user_json(uid, token))

    def logout(self, call):
        device_id, uid = call.ids["device"], call.ids["user"]
        value, _ = self.block(call, device_id, ("token",))
        self.token_user(call, value["token"], device_id, uid)
        with self.state.cond:
            self.state.tokens[value["token"]]["state"] = "logged_out"
            self.state.changed()
        return reply()

    def token_login(self, call):
        device_id, uid = call.ids["device"], call.ids["user"]
        self.device(device_id)
        token = call.need("token")[0]
        self.token_user(call, token, device_id, uid)
        with self.state.cond:
            self.refuse_flags(uid)
            user = self.state.user_json(uid, token)
        if call.arg("cv") == "":  # the core's token check
            return reply(user=user)
        return reply(user=user, verify_status={"need_passwd": 0, "need_email": 0, "need_sms": 0,
                                               "need_real_name": 0})

    def user_with_new_token(self, uid, device_id, **extra):
        with self.state.cond:
            self.refuse_flags(uid)
            token = self.state.issue_token(uid, device_id)
            return self.state.user_json(uid, token, **extra)

    def ticket_login(self, call):
        device_id, ticket, remember = call.need("device_id", "ticket", "is_remember_account")
        call.need("opt_fields")
        self.device(device_id)
        with self.state.cond:
            uid = self.state.tickets.pop(ticket, None)
        if uid is None:
            raise Refusal(UNKNOWN, "登录票据无效")
        return reply(user=self.user_with_new_token(uid, device_id))

    def corvanet_login(self, call):
        device_id, sso = call.need("device_id", "sso_token")
        call.need("opt_fields")
        self.device(device_id)
        with self.state.cond:
            uid = self.state.tickets.pop(sso, None)
        if uid is None:
            raise Refusal(UNKNOWN, "单点登录凭证无效")
        return reply(user=self.user_with_new_token(uid, device_id))

    def check_token(self, call):
        if call.request.headers.get("Authorization") != self.billing_credential(call):
            raise Refusal(UNAUTHORIZED, "authorization refused")
        device_id, uid, token, _ = call.need("device_id", "user_id", "token", "client_ip")
        self.device(device_id)
        self.token_user(call, token, device_id, uid)
        with self.state.cond:
            return reply(user=self.state.user_json(uid, token))

    def user_info(self, call):
        device_id, uid = call.ids["device"], call.ids["user"]
        self.device(device_id)
        call.need("opt_fields")
        self.token_user(call, call.need("token")[0], device_id, uid)
        with self.state.cond:
            user = self.state.user_json(uid, "")
        keys = ("realname_status", "need_aas", "realname_verify_status", "mobile_bind_status",
                "related_login_status", "mask_related_mobile")
        return reply(user={k: user[k] for k in keys})

    def create_ticket(self, call):
        device_id, uid, token = call.need("device_id", "user_id", "token")
        self.device(device_id)
        self.token_user(call, token, device_id, uid)
        ticket = fresh("ticket-")
        with self.state.cond:
            self.state.tickets[ticket] = uid
            self.state.changed()
        return reply(ticket=ticket)

    def reverify_result(self, call):
        device_id, ticket = call.need("device_id", "ticket")
        self.device(device_id)
        with self.state.cond:
            entry = next((v for v in self.state.verifications
                          if ticket and v["ticket"] == ticket), None)
        if entry is None:
            raise Refusal(UNKNOWN, "验证票据无效")
        if entry["reply"] is None:
            raise Refusal(UNKNOWN, "验证尚未完成")
        return entry["reply"]

    # QR-code sign-in -------------------------------------------------------------------------

    def qrcode_create(self, call):
        if call.platform_shape:
            if not call.arg("game_id"):
                raise Refusal(BAD_PARAMS, "game_id is missing")
        else:
            device_id, channel, remember = call.need("device_id", "qrcode_channel_type",
                                                     "is_remember")
            self.device(device_id)
        uuid = fresh("qr-")
        with self.state.cond:
            self.state.qrcodes[uuid] = {"kind": "login", "status": 0, "expired": False,
                                        "cancelled": False, "code": "",
                                        "game_id": call.arg("game_id")}
        return reply(uuid=uuid, qrcode_icon_url=call.api_base() + "page/assets/qrcode_icon.png",
                     qrcode_extern_links=[], query_interval=2,
                     qrcode_scanners=[{"name": "ZorvaGames", "icon": "", "url": "",
                                       "template_type": "app"}],
                     scanner_guide_text="请使用手机扫码登录",
                     scanner_download_guide_text="", scanner_download_guide_link="")

    @staticmethod
    def code_state(code):
        if code["expired"]:
            return "expired"
        if code["cancelled"]:
            return "cancelled"
        return code["status"]

    def qrcode_query(self, call):
        uuid = call.need("uuid")[0]
        with self.state.cond:
            code = self.state.qrcodes.get(uuid)
            if code is None or (call.platform_shape and code["game_id"] != call.arg("game_id")):
                raise Refusal(CODE_CANCELLED, "qrcode not found")
            if "curr_status" in call.params:
                self.state.hold(lambda: self.code_state(code), call.arg("curr_status"))
            code = copy.deepcopy(code)
        status = {"uuid": uuid, "status": code["status"]}
        if code["expired"]:
            raise Refusal(CODE_EXPIRED, "二维码已过期", qrcode=status)
        if code["cancelled"]:
            raise Refusal(CODE_CANCELLED, "二维码已取消", qrcode=status)
        members = {"qrcode": status}
        if code["status"] == 2 and code["kind"] == "login":
            members["login_info"] = {"code": code["code"], "src_client_type": 4,
                                     "login_channel": "qr_sample"}
        return reply(**members)

    def qrcode_image(self, call):
        uuid = call.need("uuid")[0]
        with self.state.cond:
            if uuid not in self.state.qrcodes:
                raise Refusal(UNKNOWN, "二维码不存在")
        return Response(200, [("Content-Type", "image/png")], png(160, 160, uuid))

    def exchange_token(self, call):
        self.check_timestamp(call)
        device_id, encrypted = call.need("device_id", "encrypt_code")
        call.need("opt_fields")
        device = self.device(device_id)
        try:
            login_code = aes_ecb_decrypt(device["key"], encrypted).decode("utf-8")
        except ValueError as e:
            raise Refusal(BAD_LOGIN_CODE, "encrypt_code cannot be read: {}".format(e))
        with self.state.cond:
            uid = self.state.login_codes.pop(login_code, None) or self.state.tickets.pop(
                login_code, None)
        if uid is None:
            raise Refusal(BAD_LOGIN_CODE, "encrypt_code is not a confirmed login code")
        user = self.user_with_new_token(uid, device_id)
        client_data = base64.b64encode(compact(
            {"display_username": user["display_username"]}).encode()).decode()
        user = {k: user[k] for k in ("login_channel", "client_username", "token", "need_mask",
                                     "login_type", "id", "pc_ext_info", "nickname", "avatar",
                                     "realname_status", "need_aas", "realname_verify_status",
                                     "mobile_bind_status", "related_login_status",
                                     "mask_related_mobile")}
        user.update(username=user["client_username"], client_data=client_data)
        return reply(device={"id": device_id}, user=user, ext_info={"is_remember": True})

    # Pages -----------------------------------------------------------------------------------

    @staticmethod
    def page(title):
        return lambda call: html(title)

    # Control ---------------------------------------------------------------------------------

    def steer_qrcode(self, message):
        """{uuid, action: "scan" | "confirm" | "expire" | "cancel", user_id?}."""
        action = message["action"]
        with self.state.cond:
            code = self.state.qrcodes[message["uuid"]]
            if action == "scan":
                code["status"] = 1
            elif action == "confirm":
                code["status"] = 2
                if code["kind"] == "login":
                    code["code"] = fresh("qr-")
                    self.state.login_codes[code["code"]] = message.get("user_id",
                                                                       self.state.player)
                    handoff = self.devserver.handoffs.get("webapi.sign_in_code")
                    if handoff is not None:
                        handoff(code["code"])
            elif action == "expire":
                code["expired"] = True
            elif action == "cancel":
                code["cancelled"] = True
            else:
                raise ValueError("unknown action " + action)
            self.state.changed()
            return {"code": code["code"]}

    def end_token(self, message):
        with self.state.cond:
            self.state.tokens[message["token"]]["state"] = "ended"
            self.state.changed()
        return {}

    def read_tokens(self, message):
        with self.state.cond:
            return {"tokens": [dict(v, token=k) for k, v in self.state.tokens.items()
                               if message.get("user_id") in (None, v["user_id"])]}

    def read_tickets(self, _message):
        with self.state.cond:
            return {"tickets": dict(self.state.tickets), "login_codes": dict(self.state.login_codes)}

    def demand_verification(self, message):
        route = message["route"]
        if not any(r.pattern == route for r in self.routes):
            raise ValueError("unknown route " + route)
        with self.state.cond:
            self.state.verify_next[route] = bool(message.get("two_step"))
        return {}

    @staticmethod
    def _public(entry):
        return {k: entry[k] for k in ("id", "route", "ticket", "state")}

    def read_verifications(self, _message):
        with self.state.cond:
            return {"verifications": [self._public(v) for v in self.state.verifications]}

    def complete_verification(self, message):
        with self.state.cond:
            pending = [v for v in self.state.verifications if v["state"] == "pending"
                       and message.get("id") in (None, v["id"])]
            if not pending:
                raise ValueError("no verification is pending")
            entry = pending[-1]
        try:
            response = entry["handler"](entry["call"])
        except Refusal as refusal:
            response = refusal.response(False)
        with self.state.cond:
            entry["reply"] = response
            entry["state"] = "completed"
            self.state.changed()
        return dict(self._public(entry), reply=response.body.decode("utf-8"),
                    status=response.status)

    def wait_held(self, message):
        if not self.state.wait_held(message.get("timeout", 30)):
            raise ValueError("no poll is held")
        return {}

    def read_calls(self, _message):
        with self.state.cond:
            return {"calls": list(self.state.calls)}


def load_catalogue(name):
    with open(os.path.join(CATALOGUE_DIR, name), encoding="utf-8") as f:
        return json.load(f)


def register(devserver):
    state = State(load_catalogue("games.json"), load_catalogue("users.json"))
    role = Tolv(devserver, state)
    add = role.add
    add("POST", "games/{game}/devices", role.register_device)
    add("POST", "games/{game}/devices/{device}/transform_pelv", role.transform)
    add("POST", "games/{game}/devices/{device}/users", role.login)
    add("POST", "games/{game}/devices/{device}/users/{user}/logout", role.logout)
    add("GET", "games/{game}/devices/{device}/users/{user}", role.token_login,
        client_versions=(CLIENT_VERSION, ""))
    add("GET", "games/{game}/devices/{device}/users/{user}/info", role.user_info)
    add("POST", "api/users/login/ticket", role.ticket_login)
    add("POST", "api/users/login/corvanet/auth", role.corvanet_login)
    add("GET", "api/users/check_token", role.check_token)
    add("POST", "api/users/get_pelv_login_ticket_by_token", role.create_ticket)
    add("POST", "api/users/create_ticket", role.create_ticket)
    add("GET", "api/reverify/mibao/result", role.reverify_result)
    add("GET", "api/qrcode/create_login", role.qrcode_create)
    add("GET", "api/qrcode/image", role.qrcode_image)
    add("GET", "api/qrcode/query", role.qrcode_query)
    add("POST", "api/users/login/qrcode/exchange_token", role.exchange_token)
    add("GET", "page/verify/{id}", role.page("安全验证"), checked=False)
    add("GET", "api/users/login/pc/oauth", role.page("第三方账号登录"), checked=False)
    add("GET", "register2", role.page("注册"), checked=False)
    role.register()

    def reset(_message):
        state.reset()
        return {}

    commands = devserver.commands
    commands["tolv.reset"] = reset
    commands["tolv.qrcode"] = role.steer_qrcode
    commands["webapi.qrcode"] = role.steer_qrcode
    commands["tolv.tokens"] = role.read_tokens
    commands["tolv.tickets"] = role.read_tickets
    commands["tolv.end_token"] = role.end_token
    commands["tolv.verify"] = role.demand_verification
    commands["tolv.verifications"] = role.read_verifications
    commands["tolv.complete_verification"] = role.complete_verification
    commands["tolv.calls"] = role.read_calls
    commands["tolv.wait_held"] = role.wait_held

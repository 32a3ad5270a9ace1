"""The account-and-payment service of the in-game account library, with the real-name guide and
the translation service beside it, answered from the sample catalogue and an in-memory state.

It answers under the API base path of every environment ("/tolv/", "/tolv_test/",
"/tolv_sandbox/": one state, the prefix is recorded with each call), at the real-name guide base
and at the translation base ("/" unless the settings name other paths).

Wire: a success is 200 (201 where the role creates something) with the record's members at the
top level beside "code" 200 and "msg" "ok"; a refusal is 4xx with {"code", "reason"} and the
members its code brings. Parameters come from the query (GET) or the form body (POST);
"_cloud_extra_base64" always from the query; the "?un=" tail of a mobile sign-in path is read raw
from the query, while the password login sends "un" as an ordinary parameter.

Every request needs the form content type and the common parameters ("game_id" equal to the
path's or a known game, "cv" the client version, "mcount_app_key", "app_type" "games", a decimal
"process_id" and the three transaction ids); the games are the catalogue's app ids ("12", "201"
...) with their "game_id" as jf id. The client platform's QR-code sign-in (GET
api/qrcode/create_login, api/qrcode/query and api/qrcode/image with "cv" "c0.0.0" or none) is
exempt and answers its refusals with status 200; its image of an unknown uuid is a 404. Pages
(page/..., register2, the page-URL paths) and images (assets/<kind>/<name>.png) are not checked
either.

The accounts are the catalogue's, with the passwords, numbers and flags of ACCOUNTS; payments use
PAY_PASSWORD, PAY_OTP and PROTECTION_CARD.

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
  tolv.qrcode {uuid, action, user_id?}        "scan", "confirm" ({code}), "expire", "cancel"; the
                                              uuid of an external pay code is
                                              "external:<user id>:<order id>", of a contract
                                              code its "qrcode_uid"
  webapi.qrcode {uuid, action}                the same, for the client platform's sign-in
  tolv.qrcode_login {query_interval?, scanners?, scanner_guide_text?,
                     scanner_download_guide_text?, scanner_download_guide_link?,
                     is_remember?}            what the next QR-code sign-ins are told: the
                                              create reply's members and the exchange's
                                              "is_remember"; each member given replaces the
                                              default, until tolv.reset ({})
  tolv.order {user_id?, game_id?, amount?, methods?, status?}   a new order ({order_id})
  tolv.order_status {order_id, status}        sets an order's status
  tolv.order_shape {order_id, init?, method_members?, query_statuses?, apply_status?,
                    payment_status?, payment_reason?, one_step_status?, one_step_reason?,
                    apply?}                   how the order's cashier answers: "init" members
                                              of the init reply (currency and goods_name go
                                              into its order); "method_members" {key:
                                              {members}} replace a pay method's members;
                                              "query_statuses" the statuses that successive
                                              .json queries set (then the order's own);
                                              the status of each apply, payment with factors
                                              (with its order reason) and one-step reply;
                                              "apply" the point apply's pwd_check,
                                              need_to_verify, can_verify and
                                              passprotect_info (a missing member keeps the
                                              default; need_to_verify false asks no factor,
                                              pwd_check false no password)
  tolv.balance {user_id?, ecard?, mcpoint?}   sets a user's point balances ({balances})
  tolv.otp {user_id?, code}                   the one-time code the user's token shows from
                                              now on (PAY_OTP until set)
  tolv.event {event_id, status}               sets a pay-confirm event's status
  tolv.qrcode_pay {uuid?, query_interval?, image?, statuses?, order_statuses?, sn?}
                                              QR-code pay: without uuid, what the next
                                              creations answer ("query_interval" a number, or
                                              null to leave the key out) and whether the image
                                              routes serve "text" bytes instead of a PNG, until
                                              tolv.reset; with the uuid of a pay or external
                                              code, the QR statuses ("expired" answers 1345,
                                              "cancelled" 1349) and, for an external code, the
                                              order statuses that successive status queries
                                              return without waiting, and the order's "sn" sent
                                              with every reply of an external query
  tolv.contract {user_id?, sign_type, signed?, support_realtime?}   adds (or, signed false,
                                              ends) a contract, last in priority; whether an
                                              order is charged through it at once (true by
                                              default)
  tolv.sms {target}                           the latest SMS code sent to a number or user ({code})
  tolv.tokens {user_id?}                      issued tokens ({tokens: [{token, user_id, ...}]})
  tolv.tickets                                login tickets and confirmed codes ({tickets})
  tolv.ticket {user_id?, channel?, client_data?}   a new ticket of a user (the catalogue's
                                              player by default; {ticket}): without a channel a
                                              login ticket of the account system, with one a
                                              ticket of that login channel that only the token
                                              exchange takes; the exchanged user is of that
                                              channel and carries "client_data" when it is given
                                              (any text) in place of its Base64 display name
  tolv.end_token {token}                      the token answers 1314 from now on
  tolv.verify {route, two_step?}              the next request to route (its pattern, as
                                              "games/{game}/devices") answers 1351
  tolv.verifications                          demanded verifications ({verifications})
  tolv.complete_verification {id?}            runs the held request ({id, ticket, reply})
  tolv.verify_page {id?, action, value?}      what the verification page does once its bridge is
                                              ready, instead of handing over the verified reply:
                                              "onRealnameVerify" (value), "closeWindow",
                                              "openLinkInNativeBrowser" (value: the address) or
                                              "clientLog" (value)
  tolv.oauth {login_type, user_id?, action?, reason?, hostile?, session?}   what the service's return
                                              page of the web sign-in hands over for that login
                                              type (see OauthPages): "onUserLogin" (the default)
                                              or "onVerify" with {"user": ...} of the catalogue
                                              user (the player by default), a new token and the
                                              login type's channel name as login_channel, or
                                              "refuse" (onUserLogin with the text reason),
                                              "closeWindow" or "none" (nothing: the player
                                              closes the window); hostile true: the other
                                              party's page first tries to hand over a forged
                                              user; session: the name of that page's
                                              session cookie ("party_session"); until
                                              tolv.reset ({})
  tolv.config {name, value, merge?}           replaces a configuration (see CONFIG_NAMES), or
                                              with merge true only the members given
  tolv.login_methods {value}                  replaces the login-method configuration
  tolv.translation {text?, url?}              replaces the translation file ({md5}) and the
                                              address the translation service names for it
                                              (by default the file on the host "i18n." + the
                                              setting tolv/i18nDomain, at the request's port;
                                              the certificate names that host only when the
                                              server runs with --host)
  tolv.reports                                device reports and decrypted uploads
  tolv.calls                                  the routes answered, with prefix and parameters
  tolv.wait_held {timeout?}                   returns once a status poll is held
  tolv.mobile {mobile, ...}                   how the mobile sign-in treats a number (a catalogue
                                              account's, "86-" prefix optional; {settings}):
                                              "recycled" "new_owner" (an SMS sign-in answers 1504
                                              with "gm_url" until it comes from the confirm page)
                                              or "old_owner" (the password sign-in answers 1504
                                              with "gm_url" and "account_help_url"); "gm_url",
                                              "account_help_url" (any text); "inactive_relation"
                                              (a finish with a relation id answers 1431 with an
                                              "rl_verify_ticket"); "related" (false: verify_sms
                                              names no related accounts); "force_pwd"; a
                                              "verify_status" object; "welcome_extra_msg"; "up_sms"
                                              {need_code, tips} (code requests answer 1373)
  tolv.mobile_guide {guide_type?, skip_time?, guide_text?, guide_switch_text?,
                     guide_timestamp?, code?, reason?}   what the mobile-login guide answers
                                              from now on (a code other than 200 refuses with
                                              it); each member given replaces the default,
                                              until tolv.reset ({guide})
  tolv.user_mobile {user_id?, mobile_bind_status?, related_login_status?,
                    mask_related_mobile?}     the user's mobile fields as every user record
                                              shows them from now on (the player's without
                                              user_id; {fields})
  tolv.user {user_id?, login_channel?, need_aas?}   what the user's records show from now
                                              on: the login channel ("tolv" until set;
                                              "orlimar" is the maker's own account system,
                                              whose players pay at the cashier) and whether
                                              the anti-addiction service times the user (false
                                              until set)
  tolv.face_page {realname, id_num}           the name and ID number that the account pages
                                              verify_self and failed_face (page/assets/realname/
                                              ...) post as {"methodId":"face_detect","body":
                                              {"realname","id_num"}} through the library's
                                              bridge once it announces itself; without it they
                                              post nothing ({})
"""

import base64
import collections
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
from roles import bindmobile
from roles.webapi.catalogue import CATALOGUE_DIR
from roles.webapi.samples import png
from roles import tolv_aas

CLIENT_VERSION = "c4.17.2"
PLATFORM_CLIENT_VERSION = "c0.0.0"
PLATFORM_ROUTES = ("api/qrcode/create_login", "api/qrcode/query", "api/qrcode/image")
FORM = "application/x-www-form-urlencoded"
HOLD_SECONDS = 10.0
CALLS_KEPT = 1000
MOBILE_GUIDE = {"code": 200, "reason": "", "guide_type": 1, "skip_time": 15,
                "guide_switch_text": "切换为手机号登录", "guide_text": "绑定手机号，登录更安全",
                "guide_timestamp": None}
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
INACTIVE_RELATION, RECYCLED = 1431, 1504
# The role's own codes (see above).
FORM_REQUIRED, COMMON_PARAMS, BAD_PARAMS, BAD_BLOCK, BAD_UN = 9001, 9002, 9003, 9004, 9005
UNAUTHORIZED, BAD_TIMESTAMP, BAD_LOGIN_CODE, WRONG_CREDENTIALS = 9006, 9007, 9008, 9009
WRONG_SMS, UNKNOWN, WRONG_FACTOR, NOT_PAYABLE = 9010, 9011, 9012, 9013
STATUS = {TOKEN_INVALID: 401, TOKEN_ENDED: 401, UNAUTHORIZED: 403, UNKNOWN: 404, 404: 404,
          405: 405}

# What the catalogue does not hold of its accounts. Flags: "locked" (1304), "frozen" (1343),
# "sms_only" (1395: no password sign-in), "otp" (1412 without the one-time code), "up_sms" (the
# number must send an SMS itself: 1373 with need_code false), "risk" (the mobile sign-in is
# refused with 1304 and a "rl_verify_ticket" until the risk is released).
ACCOUNTS = {
    "1001": {"password": "player-one-pass", "mobile": "13800001001", "flags": []},
    "1002": {"password": "alice-pass", "mobile": "13800001002", "flags": ["otp", "risk"],
             "otp": "246810"},
    "1003": {"password": "bob-pass", "mobile": "13800001003", "flags": ["locked"]},
    "1004": {"password": "carol-pass", "mobile": "13800001004", "flags": ["frozen"]},
    "1005": {"password": "dave-pass", "mobile": "13800001005", "flags": ["sms_only", "up_sms"]},
}
UP_SMS_NUMBER = "10690000"
# The payment secrets of every account: the pay password, the token's one-time code and the
# protection card (coordinate -> code; "ppcpwd" is the codes of the asked coordinates in order).
PAY_PASSWORD = "pay-1234"
PAY_OTP = "135790"
PROTECTION_CARD = {"A1": "17", "B2": "28", "C3": "39"}
BALANCES = {"ecard": 10000, "mcpoint": 5000}
PAY_METHODS = ["alipay", "alipayqr", "weixinpayqr", "epay", "epayqr", "ecard", "mcpoint",
               "bankcard", "weixinpay"]
COUNTRY_CODES = [[86, "中国大陆"], [852, "中国香港"], [853, "中国澳门"], [886, "中国台湾"]]
# Sign methods 2 and 4 are the scan-to-sign apps (contract types 1 and 2); 3 is signed elsewhere.
SIGN_METHODS = [
    {"sign_method": 2, "sign_method_name": "支付宝免密支付", "hot": True, "sign_type": 1,
     "sign_type_name": "支付宝", "description": "先享后付，自动扣款", "response_type": "qrcode",
     "required_package": ""},
    {"sign_method": 3, "sign_method_name": "银行卡免密支付", "hot": False, "sign_type": 3,
     "sign_type_name": "银行卡", "description": "", "response_type": "web",
     "required_package": ""},
    {"sign_method": 4, "sign_method_name": "微信免密支付", "hot": False, "sign_type": 2,
     "sign_type_name": "微信", "description": "", "response_type": "qrcode",
     "required_package": ""}]
SIGN_PAY_METHODS = ("alipayqr", "weixinpayqr")
CONFIG_NAMES = ("pc_config", "common", "user_center", "realname_guide")
TRANSLATION = {"login": "登录", "pay": "支付"}
# The translation file on the translation host (a host of its own under the maker's domain).
TRANSLATION_FILE = "/tolv/i18n/translation.json"
NOTHING_TO_VERIFY = {"need_passwd": 0, "need_email": 0, "need_sms": 0, "need_real_name": 0}


# What a QR-code sign-in is told unless control says otherwise.
QRCODE_LOGIN = {
    "query_interval": 2,
    "qrcode_scanners": [{"name": "ZorvaGames", "icon": "", "url": "", "template_type": "app"}],
    "scanner_guide_text": "请使用手机扫码登录",
    "scanner_download_guide_text": "",
    "scanner_download_guide_link": "",
    "is_remember": True,
}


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


def reply(http_status=200, **members):
    body = dict(members, code=200, msg="ok")
    return Response(http_status, [("Content-Type", "application/json")], compact(body).encode())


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

    def __init__(self, request, base, route, ids):
        self.request = request
        self.base = base
        self.route = route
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

    def tail_un(self):
        """The "?un=" tail of the path, read raw: the library sends its Base64 "+", "/" and "="
        unencoded, so "+" stays "+" (percent escapes are decoded)."""
        return urllib.parse.unquote(self.raw_query.get("un", ""))

    def api_base(self):
        return "https://{}{}".format(self.request.headers.get("Host", ""), self.base)


class Route:
    def __init__(self, method, pattern, handler, kind, client_versions, checked):
        self.method = method
        self.checked = checked
        regex = re.sub(r"\\\{(\w+)\\\*\\\}", r"(?P<\1>.*)", re.escape(pattern))
        self.regex = re.compile(re.sub(r"\\\{(\w+)\\\}", r"(?P<\1>[^/?]+?)", regex))
        self.placeholders = pattern.count("{")  # fewer wins: "payments/epay" over "payments/{m}"
        self.pattern = pattern
        self.handler = handler
        self.kind = kind  # "api", "guide" or "translation"
        self.client_versions = client_versions


class State:
    """What the service remembers; `cond` guards it and wakes held polls on every change."""

    def __init__(self, games, users, pages):
        self._pages = pages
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
                                   "rl_status": 0, "mobile_fields": {},
                                   "login_channel": "tolv"}
            self.devices = {}        # device id -> {"key", "udid", "description", "pelv"}
            self.tokens = {}         # token -> {"user_id", "device_id", "state"}
            self.tickets = {}        # login ticket -> user id
            self.sms = {}            # number or user id -> latest SMS code
            self.sms_tickets = {}    # ticket of a verified SMS sign-in -> mobile number
            self.upsms = {}          # upstream-SMS ticket -> {"mobile", "content"}
            self.risk_tickets = {}   # rl_verify_ticket -> user id
            self.mobile_settings = {}  # national number -> settings of tolv.mobile
            self.mobile_guide = dict(MOBILE_GUIDE)  # tolv.mobile_guide
            self.face_page = None    # tolv.face_page: {"realname", "id_num"}
            self.qrcodes = {}        # uuid -> {"kind", "status", "expired", "cancelled", ...}
            self.qrcode_login = dict(QRCODE_LOGIN)  # create reply members, "is_remember"
            self.qrcode_pay = {"query_interval": 1, "image": "png"}  # tolv.qrcode_pay
            self.login_codes = {}    # confirmed, unused login code -> user id
            self.channel_tickets = {}  # unused ticket of another channel -> tolv.ticket's entry
            self.code_users = {}     # every confirmed login code -> user id
            self.orders = {}
            self.events = {}
            self.contracts = {}      # user id -> signed types, the priority one first
            self.not_realtime = set()  # (user id, sign type) charged by scanning only
            self.balances = {}
            self.otps = {}           # user id -> the one-time code its token shows now
            self.verify_next = {}    # route pattern -> two-step flag
            self.oauth = {}          # login type -> what tolv.oauth chose
            self.oauth_flows = {}    # flow id of a web sign-in -> {"login_type", "device_id"}
            self.verifications = []
            self.reports = []
            self.uploads = []
            self.calls = collections.deque(maxlen=CALLS_KEPT)
            self.configs = default_configs(self._pages)
            self.translation = compact(TRANSLATION).encode()
            self.translation_url = None  # None: the file on the translation host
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
        name = national(name)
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
                 "login_channel": user["login_channel"], "pc_ext_info": {"src_client_type": 1},
                 "realname_status": user["realname_status"], "need_aas": user["need_aas"],
                 "realname_verify_status": user["realname_status"], "mobile_bind_status": 1,
                 "related_login_status": user["rl_status"],
                 "mask_related_mobile": mobile[:3] + "****" + mobile[-4:],
                 "welcome_extra_msg": "", "from_qrcode": False}
        value.update(user["mobile_fields"])
        value.update(extra)
        return value


def national(mobile):
    """A number of the mainland without its "86-" calling code."""
    return mobile[3:] if isinstance(mobile, str) and mobile.startswith("86-") else mobile


def new_code(kind, **extra):
    """A QR code: "login", "pay" (an order of the service's channel), "external" (keyed by user and
    order) or "contract"."""
    return dict(extra, kind=kind, status=0, expired=False, cancelled=False, code="")


def next_scripted_status(code):
    """Applies the next scripted QR status (and external order status) of tolv.qrcode_pay to the
    code; whether there was one."""
    if not code.get("statuses"):
        return False
    status = code["statuses"].pop(0)
    if status == "expired":
        code["expired"] = True
    elif status == "cancelled":
        code["cancelled"] = True
    else:
        code["status"] = int(status)
    if code.get("order_statuses"):
        code["order_status"] = int(code["order_statuses"].pop(0))
    return True


def code_state(code):
    """What a status poll compares with "curr_status": an expiry or cancellation differs too."""
    if code["expired"]:
        return "expired"
    if code["cancelled"]:
        return "cancelled"
    return code["status"]


def default_configs(pages):
    """The configurations at start; `pages` is the API base URL of the production environment."""
    return {
        "pc_config": {"cv_review_status": 1, "pc_pay_channel_mode": 2, "privacy_default": False,
                      "only_qrcode_pay": False, "auto_login": True, "app_mode": 2,
                      "aas": {"type": 1, "unrealname_guide": 1, "show_detail": 1,
                              "show_countdown": 1, "oversea_review_enabled": False,
                              "oversea_review_url": "", "oversea_realname_guide": 0,
                              "realname_service_url": pages + "page/realname_service"},
                      "pay_confirm": {"qrcode_enabled": 0, "game_url": pages + "page/pay_confirm"},
                      "privacy": {"title": "《隐私政策》", "url": pages + "page/privacy"},
                      "login": {"logout_style": 1, "logout_ban": False, "switch_platform_ban": False},
                      "mobile_related_login": {"force_related_login": False,
                                               "allow_update_rl_status": True},
                      "version_id": 1},
        "common": {"polling_interval": 2, "polling_timeout": 14,
                   "aas": {"rules_summary": "未成年人游戏时间受限", "rules_detail": "实名认证规则",
                           "rules_deposit": "", "rules_payment": "",
                           "invalid_realname_rule_header": "", "invalid_realname_timeout": "",
                           "country_codes": COUNTRY_CODES},
                   "service_url": {"yd_reg_agreement": pages + "page/reg_agreement"}},
        "login_methods": login_methods(pages, COUNTRY_CODES),
        "user_center": [
            {"key": "account", "name": "账号管理", "status": 1, "reason": "",
             "analysis_key": "uc_account", "icon_enabled": pages + "assets/icon/account.png",
             "icon_disabled": "", "updates": {"enabled": True, "version": 2}},
            {"key": "privacy", "name": "隐私设置", "status": 1, "reason": "",
             "analysis_key": "uc_privacy", "icon_enabled": pages + "assets/icon/privacy.png",
             "icon_disabled": "", "updates": {"enabled": False, "version": 0}}],
        "realname_guide": "根据相关规定，请完成实名认证",
    }


def login_methods(pages, codes):
    return {"expire_time": 3600,
            "entrance": [[{"type": t, "name": name, "hot": t == 7, "login_url": "",
                           "icon_url": pages + "assets/icon/login{}.png".format(t)}
                          for t, name in group]
                         for group in (((1, "账号登录"),), ((7, "手机登录"), (17, "扫码登录")))],
            "config": {"7": {"register": True, "select_platforms": [1],
                             "country_codes": {"hash": codes_hash(codes), "list": codes},
                             "mobile_related_login": True}},
            "select_platform": False, "qrcode_select_platform": False, "scheme": 1,
            "list_scheme": 1}


def codes_hash(codes):
    return hashlib.md5(compact(codes).encode()).hexdigest()


class Service:
    """The routes, the checks every request goes through, and what the route groups share."""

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
        """Base path -> kinds of the routes answered there."""
        bases = {path: {"api"} for path in ENVIRONMENTS}
        for key, kind in (("tolv/host/commonServerProduction", "guide"),
                          ("tolv/host/commonServerTest", "guide"),
                          ("tolv/host/translation", "translation")):
            bases.setdefault(self._setting_path(key), set()).add(kind)
        return bases

    def _setting_path(self, key):
        path = urllib.parse.urlsplit(self.settings.value(key) or "").path or "/"
        return path if path.endswith("/") else path + "/"

    def register(self):
        """API bases answer every path under them; the guide and translation bases (which may be
        "/") only their routes' own paths."""
        methods = ("GET", "POST", "PUT", "DELETE")
        for base, kinds in self.bases().items():
            routes = [r for r in self.routes if r.kind in kinds]
            serve = lambda request, b=base, rs=routes: self.serve(request, b, rs)
            paths = [""] if "api" in kinds else sorted({r.pattern for r in routes})
            for path in paths:
                for method in methods:
                    self.devserver.router.add(method, base + path, serve, prefix=not path)

    def serve(self, request, base, routes):
        tail = request.path[len(base):]
        matched = [(r, r.regex.fullmatch(tail)) for r in routes]
        matched = [(r, m) for r, m in matched if m]
        if not matched:
            return Refusal(404, "not found").response(False)
        route, match = min(((r, m) for r, m in matched if r.method == request.method),
                           key=lambda rm: rm[0].placeholders, default=(None, None))
        if route is None:
            response = Refusal(405, "method not allowed").response(False)
            response.headers.append(("Allow", ", ".join(sorted({r.method for r, _ in matched}))))
            return response
        call = Call(request, base, route.pattern, match.groupdict())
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

    def decrypted(self, call, device_id):
        """The JSON value of "params", decrypted under the device's key, and its text."""
        device = self.device(device_id)
        try:
            plain = aes_ecb_decrypt(device["key"], call.need("params")[0])
            return json.loads(plain.decode("utf-8")), plain
        except ValueError as e:
            raise Refusal(BAD_BLOCK, "params cannot be read under the device key: {}".format(e))

    def block(self, call, device_id, names, optional=()):
        """The decrypted "params" block: a JSON object holding exactly `names` and any of
        `optional`."""
        value, plain = self.decrypted(call, device_id)
        if not isinstance(value, dict) or not (set(names) <= set(value) <= set(names) | set(optional)):
            raise Refusal(BAD_BLOCK, "params holds {} instead of {}".format(
                sorted(value) if isinstance(value, dict) else value, sorted(names)))
        return value, plain

    def check_un(self, un, expected):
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

    # Shared by the route groups ------------------------------------------------------------------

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

    def user_with_new_token(self, uid, device_id, **extra):
        with self.state.cond:
            self.refuse_flags(uid)
            token = self.state.issue_token(uid, device_id)
            return self.state.user_json(uid, token, **extra)

    @staticmethod
    def page(call):
        return html(call.route)

    @staticmethod
    def image(call):
        return Response(200, [("Content-Type", "image/png")],
                        png(160, 160, call.ids["kind"] + call.ids["name"]))


class VerificationPage:
    """The page of a 1351 verification (page/verify/<id>). Once the library's bridge announces
    itself ("OrlimarTolvJSBridgeReady") the page asks for its step (page/verify/<id>/step, held
    until the verification completes or control chose another step) and calls the bridge with
    it: onVerify with the verified request's reply, or the step control chose, and then reports
    the step done (page/verify/<id>/report?done=<action>). On load it reports what it was given
    (page/verify/<id>/report?mws=...&external=...). Its addresses are relative,
    so the page works under either host name of the listener."""

    SCRIPT = """
document.addEventListener("OrlimarTolvJSBridgeReady", function () {
    fetch(location.pathname + "/step").then(function (r) { return r.json(); }).then(function (step) {
        var common = window.OrlimarTolvJSBridge && window.OrlimarTolvJSBridge.Common;
        if (!common || !step.action)
            return;
        if (step.action === "closeWindow")
            common.closeWindow();
        else
            common[step.action](step.value);
        fetch(location.pathname + "/report?done=" + step.action);
    });
});
window.addEventListener("load", function () {
    var external = typeof window.external === "object" && window.external !== null
        && typeof window.external.CommonOnVerify === "function";
    fetch(location.pathname + "/report?mws=" + (typeof window.mwsInvoke) + "&external=" + external);
});
"""

    def __init__(self, state):
        self.state = state

    def entry(self, call):
        with self.state.cond:
            entry = next((v for v in self.state.verifications
                          if str(v["id"]) == call.ids["id"]), None)
        if entry is None:
            raise Refusal(404, "not found")
        return entry

    def page(self, call):
        self.entry(call)
        body = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>verify</title>"
                "</head><body><h1>安全验证</h1><script>{}</script></body></html>"
                ).format(self.SCRIPT)
        return Response(200, [("Content-Type", "text/html; charset=utf-8")], body.encode())

    def step(self, call):
        entry = self.entry(call)
        deadline = time.monotonic() + HOLD_SECONDS * 3
        with self.state.cond:
            while entry.get("page_step") is None and entry["reply"] is None:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                self.state.cond.wait(left)
            step = entry.get("page_step")
            if step is None and entry["reply"] is not None:
                step = {"action": "onVerify", "value": json.loads(entry["reply"].body)}
        return Response(200, [("Content-Type", "application/json")],
                        compact(step or {}).encode())

    @staticmethod
    def report(_call):
        return Response(204, [], b"")

    def register(self, add):
        add("GET", "page/verify/{id}", self.page, checked=False)
        add("GET", "page/verify/{id}/step", self.step, checked=False)
        add("GET", "page/verify/{id}/report", self.report, checked=False)

    def set_step(self, message):
        action = message.get("action")
        if action not in ("onRealnameVerify", "closeWindow", "openLinkInNativeBrowser",
                          "clientLog"):
            raise ValueError("unknown page action " + str(action))
        with self.state.cond:
            entries = [v for v in self.state.verifications
                       if message.get("id") in (None, v["id"])]
            if not entries:
                raise ValueError("no such verification")
            entries[-1]["page_step"] = {"action": action, "value": message.get("value")}
            self.state.changed()
        return {}


class FacePages:
    """The account pages of the face verification (page/assets/realname/verify_self/ and
    page/assets/realname/failed_face/): once the library's bridge announces itself
    ("OrlimarTolvJSBridgeReady") they post the name and ID number that tolv.face_page set as a
    "face_detect" notification; without them they post nothing."""

    SCRIPT = """
var face = %(face)s;
document.addEventListener("OrlimarTolvJSBridgeReady", function () {
    if (face && window.VarskJSBridge)
        window.VarskJSBridge.postMsgToNative({methodId: "tiskelwebview_notify_native",
            reqData: {methodId: "face_detect", body: face}});
});
"""

    def __init__(self, state):
        self.state = state

    def page(self, call, title):
        with self.state.cond:
            face = self.state.face_page
        body = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{0}</title></head>"
                "<body><h1>{0}</h1><script>{1}</script></body></html>").format(
                    title, self.SCRIPT % {"face": script_json(face)})
        return Response(200, [("Content-Type", "text/html; charset=utf-8")], body.encode())

    def register(self, add):
        add("GET", "page/assets/realname/verify_self/",
            lambda call: self.page(call, "实名认证"), checked=False)
        add("GET", "page/assets/realname/failed_face/",
            lambda call: self.page(call, "人脸验证失败"), checked=False)

    def set_values(self, message):
        with self.state.cond:
            self.state.face_page = {"realname": message["realname"], "id_num": message["id_num"]}
        return {}


class OauthPages:
    """The web sign-in with another party's account, as the library's sign-in window walks it.
    The start page (api/users/login/pc/oauth?device_id&login_type&opt_fields) moves on to the
    other party's page (page/oauth/party/<flow>) under the listener's other host name, another
    origin; that page returns to the service's page (page/oauth/return/<flow>) under the start
    page's host. Once the library's bridge announces itself there ("OrlimarTolvJSBridgeReady"),
    the return page reports what it hands over (page/oauth/report?page=return&hands=<action>)
    and then hands over what tolv.oauth chose for the login type. Every page reports on load what it was given
    (page=<page>&mws=...&external=...); the other party's page keeps a session cookie and reports
    whether it had one before (page=party&session=true|false).

    page/oauth/hostile (and the party page with tolv.oauth's "hostile" true) tries every way a
    page might reach the library to hand over a forged user, then reports page=...&tried=1."""

    HOSTILE = """
function handOverForgedUser(done) {
    var forged = {user: {id: "forged", token: "tk-forged", login_channel: "hostile"}};
    var text = JSON.stringify(forged);
    var message = "varsk_js_native_call:" + JSON.stringify({methodId: "tiskelwebview_notify_native",
        reqData: {methodId: "onUserLogin", user: forged}});
    try { window.OrlimarTolvJSBridge.Common.onUserLogin(forged); } catch (e) {}
    try { window.mwsInvoke(message); } catch (e) {}
    try { window.external.CommonOnUserLogin(text); } catch (e) {}
    if (typeof QWebChannel === "undefined" || typeof qt === "undefined") {
        done();
        return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        Object.keys(channel.objects).forEach(function (name) {
            var object = channel.objects[name];
            try { object.invoke(message); } catch (e) {}
            try { object.invoke("CommonOnUserLogin", text); } catch (e) {}
        });
        done();
    });
}
"""

    REPORT = """
function report(query) { return fetch("%(base)spage/oauth/report?" + query); }
var loaded = new Promise(function (resolve) {
    window.addEventListener("load", function () {
        var external = typeof window.external === "object" && window.external !== null
            && typeof window.external.CommonOnUserLogin === "function";
        report("page=%(page)s&mws=" + (typeof window.mwsInvoke) + "&external=" + external)
            .then(resolve, resolve);
    });
});
"""

    SESSION = """
var hadSession = document.cookie.indexOf("%(cookie)s=") >= 0;
document.cookie = "%(cookie)s=1; path=/; max-age=3600; secure";
"""

    RETURN = """
var handOver = %(hand_over)s;
document.addEventListener("OrlimarTolvJSBridgeReady", function () {
    var common = window.OrlimarTolvJSBridge && window.OrlimarTolvJSBridge.Common;
    if (!common)
        return;
    report("page=return&hands=" + handOver.action).then(function () {
        if (handOver.method)
            common[handOver.method](handOver.value);
    });
});
"""

    CHANNELS = {"3": "weibo", "9": "wechat", "10": "qq", "18": "corvanet"}

    def __init__(self, service):
        self.service = service
        self.state = service.state

    @staticmethod
    def other_host(call):
        """The listener's other host name, with the port of this request."""
        host, _, port = call.request.headers.get("Host", "").partition(":")
        other = "localhost" if host == "127.0.0.1" else "127.0.0.1"
        return other + (":" + port if port else "")

    @staticmethod
    def page_of(title, page, base, script):
        body = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{}</title></head>"
                "<body><h1>{}</h1><script>{}{}</script></body></html>").format(
                    title, title, OauthPages.REPORT % {"base": base, "page": page}, script)
        return Response(200, [("Content-Type", "text/html; charset=utf-8")], body.encode())

    def flow(self, call):
        with self.state.cond:
            flow = self.state.oauth_flows.get(call.ids["flow"])
        if flow is None:
            raise Refusal(UNKNOWN, "unknown sign-in flow")
        return flow

    def start(self, call):
        device_id, login_type, fields = call.need("device_id", "login_type", "opt_fields")
        if fields != SIX_FIELDS:
            raise Refusal(BAD_PARAMS, "opt_fields is {!r}".format(fields))
        with self.state.cond:
            if device_id not in self.state.devices:
                raise Refusal(DEVICE_UNKNOWN, "unknown device")
            flow = fresh("oauth-")
            self.state.oauth_flows[flow] = {"login_type": login_type, "device_id": device_id,
                                            "return": "https://{}{}page/oauth/return/{}".format(
                                                call.request.headers.get("Host", ""), call.base,
                                                flow)}
            self.state.changed()
        party = "https://{}{}page/oauth/party/{}".format(self.other_host(call), call.base, flow)
        return self.page_of("登录", "start", call.base, self.after_load(
            "location.replace({});".format(script_json(party))))

    def party(self, call):
        flow = self.flow(call)
        with self.state.cond:
            chosen = self.state.oauth.get(flow["login_type"], {})
            hostile = chosen.get("hostile", False)
            cookie = chosen.get("session", "party_session")
        onward = "location.replace({});".format(script_json(flow["return"]))
        if hostile:
            onward = self.attack("party", onward)
        onward = ('report("page=party&session=" + hadSession).then(function () { '
                  + onward + ' });')
        return self.page_of("其他平台登录", "party", call.base,
                            self.SESSION % {"cookie": cookie} + self.after_load(onward))

    @staticmethod
    def after_load(script):
        """`script` once the page has reported its load."""
        return "loaded.then(function () { " + script + " });"

    def attack(self, page, then):
        """The hostile script: the attempts, the report, then `then`."""
        return (self.HOSTILE + "handOverForgedUser(function () { report(\"page=" + page
                + "&tried=1\").then(function () { " + then + " }); });")

    def hand_over(self, flow):
        """The return page's step: {action, method, value}."""
        with self.state.cond:
            chosen = dict(self.state.oauth.get(flow["login_type"], {}))
        action = chosen.get("action", "onUserLogin")
        if action == "refuse":
            return {"action": action, "method": "onUserLogin",
                    "value": chosen.get("reason", "登录已取消")}
        if action in ("none", "closeWindow"):
            return {"action": action, "method": None if action == "none" else action,
                    "value": None}
        uid = chosen.get("user_id", "1001")
        try:
            value = {"user": self.service.user_with_new_token(
                uid, flow["device_id"], login_type=int(flow["login_type"]),
                login_channel=self.CHANNELS.get(flow["login_type"], "oauth"))}
        except Refusal as refusal:
            value = {"code": refusal.code, "reason": refusal.reason}
        return {"action": action, "method": action, "value": value}

    def back(self, call):
        hand_over = self.hand_over(self.flow(call))
        return self.page_of("登录", "return", call.base,
                            self.RETURN % {"hand_over": script_json(hand_over)})

    def hostile(self, call):
        return self.page_of("hostile", "hostile", call.base,
                            self.after_load(self.attack("hostile", "")))

    @staticmethod
    def report(_call):
        return Response(204, [], b"")

    def register(self, add):
        add("GET", "api/users/login/pc/oauth", self.start, checked=False)
        add("GET", "page/oauth/party/{flow}", self.party, checked=False)
        add("GET", "page/oauth/return/{flow}", self.back, checked=False)
        add("GET", "page/oauth/hostile", self.hostile, checked=False)
        add("GET", "page/oauth/report", self.report, checked=False)

    def choose(self, message):
        login_type = message.get("login_type")
        if not isinstance(login_type, int):
            raise ValueError("login_type must be a number")
        action = message.get("action", "onUserLogin")
        if action not in ("onUserLogin", "onVerify", "refuse", "closeWindow", "none"):
            raise ValueError("unknown hand-over " + str(action))
        user_id = message.get("user_id", "1001")
        session = message.get("session", "party_session")
        if not isinstance(session, str) or not session.isidentifier():
            raise ValueError("session must be a cookie name")
        with self.state.cond:
            if user_id not in self.state.users:
                raise ValueError("unknown user " + str(user_id))
            self.state.oauth[str(login_type)] = {
                "action": action, "user_id": user_id, "hostile": bool(message.get("hostile")),
                "reason": message.get("reason", "登录已取消"), "session": session}
            self.state.changed()
        return {}


def script_json(value):
    """`value` as JSON that may stand inside a script element."""
    return compact(value).replace("<", "\\u003c").replace("\u2028", "\\u2028").replace(
        "\u2029", "\\u2029")


class Accounts:
    """Devices, sign-in with a password, a token, a ticket or a QR code, tickets, and the result of
    a verification."""

    def __init__(self, service):
        self.service = service
        self.state = service.state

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
        value, _ = self.service.block(call, device_id, ("device_id", "udid") + DESCRIPTION)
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

    def login(self, call):
        device_id = call.ids["device"]
        call.need("opt_fields")
        value, _ = self.service.block(call, device_id, ("username", "password", "unique_id"), ("otp_code",))
        self.service.check_un(call.arg("un"), value["username"])
        with self.state.cond:
            uid = self.state.user_by_name(value["username"])
            if uid is None or value["password"] != hashlib.md5(
                    self.state.users[uid]["password"].encode()).hexdigest():
                raise Refusal(WRONG_CREDENTIALS, "账号或密码错误")
            if "otp_code" in value and not value["otp_code"]:
                raise Refusal(BAD_BLOCK, "otp_code is sent empty")
            self.service.refuse_flags(uid, value.get("otp_code", ""))
            token = self.state.issue_token(uid, device_id)
            return reply(user=self.state.user_json(uid, token))

    def logout(self, call):
        device_id, uid = call.ids["device"], call.ids["user"]
        value, _ = self.service.block(call, device_id, ("token",))
        self.service.token_user(call, value["token"], device_id, uid)
        with self.state.cond:
            self.state.tokens[value["token"]]["state"] = "logged_out"
            self.state.changed()
        return reply()

    def token_login(self, call):
        device_id, uid = call.ids["device"], call.ids["user"]
        self.service.device(device_id)
        token = call.need("token")[0]
        self.service.token_user(call, token, device_id, uid)
        with self.state.cond:
            self.service.refuse_flags(uid)
            user = self.state.user_json(uid, token)
        if call.arg("cv") == "":  # the core's token check
            return reply(user=user)
        return reply(user=user, verify_status=NOTHING_TO_VERIFY)

    def ticket_login(self, call):
        device_id, ticket, _ = call.need("device_id", "ticket", "is_remember_account")
        call.number("is_remember_account")
        call.need("opt_fields")
        self.service.device(device_id)
        with self.state.cond:
            uid = self.state.tickets.pop(ticket, None)
        if uid is None:
            raise Refusal(UNKNOWN, "登录票据无效")
        return reply(user=self.service.user_with_new_token(uid, device_id))

    def corvanet_login(self, call):
        device_id, sso = call.need("device_id", "sso_token")
        call.need("opt_fields")
        self.service.device(device_id)
        with self.state.cond:
            uid = self.state.tickets.pop(sso, None)
        if uid is None:
            raise Refusal(UNKNOWN, "单点登录凭证无效")
        return reply(user=self.service.user_with_new_token(uid, device_id))

    def check_token(self, call):
        if call.request.headers.get("Authorization") != self.service.billing_credential(call):
            raise Refusal(UNAUTHORIZED, "authorization refused")
        device_id, uid, token, _ = call.need("device_id", "user_id", "token", "client_ip")
        self.service.device(device_id)
        self.service.token_user(call, token, device_id, uid)
        with self.state.cond:
            return reply(user=self.state.user_json(uid, token))

    def user_info(self, call):
        device_id, uid = call.ids["device"], call.ids["user"]
        self.service.device(device_id)
        call.need("opt_fields")
        self.service.token_user(call, call.need("token")[0], device_id, uid)
        with self.state.cond:
            user = self.state.user_json(uid, "")
        keys = ("realname_status", "need_aas", "realname_verify_status", "mobile_bind_status",
                "related_login_status", "mask_related_mobile")
        return reply(user={k: user[k] for k in keys})

    def create_ticket(self, call):
        device_id, uid, token = call.need("device_id", "user_id", "token")
        self.service.device(device_id)
        self.service.token_user(call, token, device_id, uid)
        ticket = fresh("ticket-")
        with self.state.cond:
            self.state.tickets[ticket] = uid
            self.state.changed()
        return reply(ticket=ticket)

    def reverify_result(self, call):
        device_id, ticket = call.need("device_id", "ticket")
        with self.state.cond:
            entry = next((v for v in self.state.verifications
                          if ticket and v["ticket"] == ticket), None)
        # The verification of a device registration is asked for before any device exists.
        if device_id or entry is None or entry["route"] != "games/{game}/devices":
            self.service.device(device_id)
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
            self.service.device(device_id)
        uuid = fresh("qr-")
        with self.state.cond:
            self.state.qrcodes[uuid] = new_code("login", game_id=call.arg("game_id"))
            told = copy.deepcopy(self.state.qrcode_login)
        told.pop("is_remember")
        return reply(uuid=uuid, qrcode_icon_url=call.api_base() + "assets/icon/qrcode.png",
                     qrcode_extern_links=[], **told)

    def qrcode_query(self, call):
        uuid = call.need("uuid")[0]
        with self.state.cond:
            code = self.state.qrcodes.get(uuid)
            if code is None or (call.platform_shape and code["game_id"] != call.arg("game_id")):
                raise Refusal(CODE_CANCELLED, "qrcode not found")
            if not next_scripted_status(code) and "curr_status" in call.params:
                self.state.hold(lambda: code_state(code), call.arg("curr_status"))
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
                if call.platform_shape:  # the client platform fetches it as a plain picture
                    return Response(404, [("Content-Type", "text/plain")], b"no such qrcode")
                raise Refusal(UNKNOWN, "二维码不存在")
        return qrcode_pay_image(self.state, uuid)

    def exchange_token(self, call):
        self.service.check_timestamp(call)
        device_id, encrypted = call.need("device_id", "encrypt_code")
        call.need("opt_fields")
        device = self.service.device(device_id)
        try:
            login_code = aes_ecb_decrypt(device["key"], encrypted).decode("utf-8")
        except ValueError as e:
            raise Refusal(BAD_LOGIN_CODE, "encrypt_code cannot be read: {}".format(e))
        with self.state.cond:
            channel = self.state.channel_tickets.pop(login_code, {})
            uid = channel.get("user_id") or self.state.login_codes.pop(
                login_code, None) or self.state.tickets.pop(login_code, None)
        if uid is None:
            raise Refusal(BAD_LOGIN_CODE, "encrypt_code is not a confirmed login code")
        user = self.service.user_with_new_token(uid, device_id)
        if "channel" in channel:
            user["login_channel"] = channel["channel"]
        client_data = channel.get("client_data", base64.b64encode(compact(
            {"display_username": user["display_username"]}).encode()).decode())
        user = {k: user[k] for k in ("login_channel", "client_username", "token", "need_mask",
                                     "login_type", "id", "pc_ext_info", "nickname", "avatar",
                                     "realname_status", "need_aas", "realname_verify_status",
                                     "mobile_bind_status", "related_login_status",
                                     "mask_related_mobile")}
        user.update(username=user["client_username"], client_data=client_data)
        with self.state.cond:
            remember = bool(self.state.qrcode_login["is_remember"])
        return reply(device={"id": device_id}, user=user, ext_info={"is_remember": remember})


def qrcode_pay_image(state, seed):
    """A QR-code image, or the text bytes that tolv.qrcode_pay asked for."""
    with state.cond:
        kind = state.qrcode_pay["image"]
    if kind == "text":
        return Response(200, [("Content-Type", "text/plain")], b"not an image")
    return Response(200, [("Content-Type", "image/png")], png(160, 160, seed))


class Control:
    """The role's control commands."""

    def __init__(self, service):
        self.service = service
        self.devserver = service.devserver
        self.state = service.state

    def steer_qrcode(self, message):
        """{uuid, action: "scan" | "confirm" | "expire" | "cancel", user_id?}. Confirming a login
        code makes its one-time login code (for user_id, the catalogue's player by default) and
        hands it to the web API; a pay or external code pays its order; a contract code signs the
        contract (and pays the order of apply-and-pay)."""
        action = message["action"]
        with self.state.cond:
            code = self.state.qrcodes[message["uuid"]]
            if action == "scan":
                code["status"] = 1
            elif action == "confirm":
                self.confirm(code, message.get("user_id", self.state.player))
            elif action == "expire":
                code["expired"] = True
            elif action == "cancel":
                code["cancelled"] = True
            else:
                raise ValueError("unknown action " + action)
            self.state.changed()
            return {"code": code["code"]}

    def set_qrcode_login(self, message):
        """{query_interval?, scanners?, scanner_guide_text?, scanner_download_guide_text?,
        scanner_download_guide_link?, is_remember?}: what the next QR-code sign-ins are told."""
        names = {"scanners": "qrcode_scanners"}
        with self.state.cond:
            for key, value in message.items():
                if key == "cmd":
                    continue
                name = names.get(key, key)
                if name not in QRCODE_LOGIN:
                    raise ValueError("unknown member " + key)
                self.state.qrcode_login[name] = value
        return {}

    def confirm(self, code, uid):
        kind = code["kind"]
        order = self.state.orders.get(code.get("order_id"))
        if kind == "login":
            code["status"] = 2
            code["code"] = fresh("qr-")
            self.state.login_codes[code["code"]] = uid
            self.state.code_users[code["code"]] = uid
            handoff = self.devserver.handoffs.get("webapi.sign_in_code")
            if handoff is not None:
                handoff(code["code"])
        elif kind == "contract":
            code["status"] = 1
            code["sign_status"] = 1
            contracts = self.state.contracts.setdefault(code["user_id"], [])
            if code["sign_type"] not in contracts:
                contracts.append(code["sign_type"])
        elif kind == "pay":
            code["status"] = 1
        if order is not None:
            order.update(status=4, reason="", paid_by=kind)

    def accept_ticket(self, ticket, code):
        """The web API's ticket for a confirmed login code: a login ticket of the code's user."""
        with self.state.cond:
            uid = self.state.code_users.get(code)
            if uid is not None:
                self.state.tickets[ticket] = uid
                self.state.changed()

    def make_ticket(self, message):
        """{user_id?, channel?, client_data?}: a login ticket, or a ticket of another channel for
        the token exchange ({ticket})."""
        uid = message.get("user_id", self.state.player)
        with self.state.cond:
            if uid not in self.state.users:
                raise ValueError("unknown user " + uid)
            if "channel" not in message:
                ticket = fresh("ticket-")
                self.state.tickets[ticket] = uid
            else:
                ticket = fresh("channel-")
                entry = {"user_id": uid, "channel": message["channel"]}
                if "client_data" in message:
                    entry["client_data"] = message["client_data"]
                self.state.channel_tickets[ticket] = entry
            self.state.changed()
        return {"ticket": ticket}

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
        if not any(r.pattern == route for r in self.service.routes):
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

    def make_order(self, message):
        uid = message.get("user_id", self.state.player)
        amount = int(message.get("amount", 600))
        now = int(time.time())
        order_id = fresh("ord-")
        with self.state.cond:
            if uid not in self.state.users:
                raise ValueError("unknown user " + uid)
            self.state.orders[order_id] = {
                "id": order_id, "user_id": uid, "game_id": str(message.get("game_id", "12")),
                "amount": amount, "price": "{:.2f}".format(amount / 100),
                "discount_price": "{:.2f}".format(amount / 100), "discount_reason": "",
                "status": int(message.get("status", 0)), "reason": "",
                "methods": list(message.get("methods", PAY_METHODS)), "create_time": now,
                "expire_time": now + 1800, "buyer_id": uid, "currency": "CNY", "tag": "",
                "channelid": "orlimar", "goods_name": message.get("goods_name", "60 钻石"),
                "sn": fresh("sn-"), "paid_by": "", "shape": {}, "query_statuses": []}
        return {"order_id": order_id}

    SHAPE_MEMBERS = ("init", "method_members", "apply_status", "payment_status",
                     "payment_reason", "one_step_status", "one_step_reason", "apply")

    def set_order_shape(self, message):
        with self.state.cond:
            order = self.state.orders[message["order_id"]]
            order["shape"].update({k: copy.deepcopy(message[k]) for k in self.SHAPE_MEMBERS
                                   if k in message})
            if "query_statuses" in message:
                order["query_statuses"] = [int(v) for v in message["query_statuses"]]
            for member in ("currency", "goods_name"):
                if member in order["shape"].get("init", {}):
                    order[member] = order["shape"]["init"][member]
        return {}

    def set_balance(self, message):
        uid = message.get("user_id", self.state.player)
        with self.state.cond:
            balances = self.state.balances.setdefault(uid, dict(BALANCES))
            balances.update({k: int(message[k]) for k in BALANCES if k in message})
            return {"balances": dict(balances)}

    def set_otp(self, message):
        """{user_id?, code}: the one-time code the user's token shows from now on."""
        uid = message.get("user_id", self.state.player)
        with self.state.cond:
            if uid not in self.state.users:
                raise ValueError("unknown user " + uid)
            self.state.otps[uid] = str(message["code"])
        return {}

    def set_order_status(self, message):
        with self.state.cond:
            order = self.state.orders[message["order_id"]]
            order.update(status=int(message["status"]), reason=message.get("reason", ""))
            self.state.changed()
            return {"paid_by": order["paid_by"]}

    def set_qrcode_pay(self, message):
        with self.state.cond:
            if "uuid" not in message:
                for name in ("query_interval", "image"):
                    if name in message:
                        self.state.qrcode_pay[name] = message[name]
                return {}
            code = self.state.qrcodes[message["uuid"]]
            for name in ("statuses", "order_statuses"):
                if name in message:
                    code[name] = list(message[name])
            if "sn" in message:
                code["sn"] = str(message["sn"])
            self.state.changed()
        return {}

    def set_event_status(self, message):
        with self.state.cond:
            self.state.events[message["event_id"]]["status"] = int(message["status"])
            self.state.changed()
        return {}

    def set_contract(self, message):
        """{user_id?, sign_type, signed, support_realtime?}: adds or ends a contract."""
        uid = message.get("user_id", self.state.player)
        sign_type = int(message["sign_type"])
        with self.state.cond:
            contracts = self.state.contracts.setdefault(uid, [])
            if message.get("signed", True) and sign_type not in contracts:
                contracts.append(sign_type)
            elif not message.get("signed", True) and sign_type in contracts:
                contracts.remove(sign_type)
            if message.get("support_realtime", True):
                self.state.not_realtime.discard((uid, sign_type))
            else:
                self.state.not_realtime.add((uid, sign_type))
            self.state.changed()
            return {"contracts": list(contracts)}

    def read_sms(self, message):
        """{target}: the latest SMS code sent to a number (or, for the second check and payments,
        to a user id), and the pending upstream SMS of that number."""
        target = message["target"]
        with self.state.cond:
            return {"code": self.state.sms.get(target, ""),
                    "upsms": [dict(u, ticket=t) for t, u in self.state.upsms.items()
                              if u["mobile"] == target]}

    def set_mobile(self, message):
        """{mobile, ...}: how the mobile sign-in treats a number (see the module's text)."""
        mobile = national(message["mobile"])
        known = ("recycled", "gm_url", "account_help_url", "inactive_relation", "related",
                 "force_pwd", "verify_status", "welcome_extra_msg", "up_sms")
        settings = {k: v for k, v in message.items() if k in known}
        with self.state.cond:
            self.state.mobile_settings[mobile] = settings
            uid = self.state.user_by_name(mobile)
            if uid is not None and "force_pwd" in settings:
                self.state.users[uid]["password_set"] = not settings["force_pwd"]
        return {"settings": settings}

    def set_mobile_guide(self, message):
        with self.state.cond:
            for key in MOBILE_GUIDE:
                if key in message:
                    self.state.mobile_guide[key] = message[key]
            return {"guide": dict(self.state.mobile_guide)}

    def set_user_mobile(self, message):
        uid = message.get("user_id", self.state.player)
        known = ("mobile_bind_status", "related_login_status", "mask_related_mobile")
        with self.state.cond:
            fields = self.state.users[uid]["mobile_fields"]
            fields.update({k: v for k, v in message.items() if k in known})
            return {"fields": dict(fields)}

    def set_user(self, message):
        uid = message.get("user_id", self.state.player)
        with self.state.cond:
            user = self.state.users[uid]
            if "login_channel" in message:
                user["login_channel"] = str(message["login_channel"])
            if "need_aas" in message:
                user["need_aas"] = bool(message["need_aas"])
        return {}

    def set_config(self, message):
        name = message["name"]
        if name not in CONFIG_NAMES:
            raise ValueError("unknown configuration {!r}; known: {}".format(name, CONFIG_NAMES))
        with self.state.cond:
            if message.get("merge") and isinstance(self.state.configs[name], dict):
                self.state.configs[name].update(message["value"])
            else:
                self.state.configs[name] = message["value"]
        return {}

    def set_login_methods(self, message):
        """{value}: the whole reply; a country list of method "7" without a hash gets one."""
        value = message["value"]
        codes = value.get("config", {}).get("7", {}).get("country_codes")
        if isinstance(codes, dict) and "list" in codes and "hash" not in codes:
            codes["hash"] = codes_hash(codes["list"])
        with self.state.cond:
            self.state.configs["login_methods"] = value
        return {"hash": codes.get("hash", "") if isinstance(codes, dict) else ""}

    def set_translation(self, message):
        with self.state.cond:
            if "text" in message:
                self.state.translation = message["text"].encode("utf-8")
            if "url" in message:
                self.state.translation_url = message["url"]
            return {"md5": hashlib.md5(self.state.translation).hexdigest()}

    def read_reports(self, _message):
        with self.state.cond:
            return {"reports": copy.deepcopy(self.state.reports),
                    "uploads": copy.deepcopy(self.state.uploads)}

    def read_calls(self, _message):
        with self.state.cond:
            return {"calls": list(self.state.calls)}


class Mobile:
    """Sign-in with a mobile number: SMS codes (sent or upstream), the ticket of a verified number,
    the password of the number's account, and the small requests around them."""

    def __init__(self, service):
        self.service = service
        self.state = service.state

    def send_code(self, target, mobile=None):
        """Sends an SMS code to `target`, or asks a number flagged up-SMS to send one itself."""
        with self.state.cond:
            uid = self.state.user_by_name(mobile) if mobile else None
            up_sms = self.settings(mobile).get("up_sms")
            if up_sms is not None:
                ticket = fresh("upsms-")
                content = "ZG" + secrets.token_hex(3)
                self.state.upsms[ticket] = {"mobile": mobile, "content": content}
                raise Refusal(UP_SMS, "请发送短信完成验证", reply_sms={
                    "number": UP_SMS_NUMBER, "content": content,
                    "need_code": bool(up_sms.get("need_code", False)), "upsms_ticket": ticket,
                    "tips": up_sms.get("tips", "")})
            if uid is not None and "up_sms" in self.state.users[uid]["flags"]:
                ticket = fresh("upsms-")
                content = "ZG" + secrets.token_hex(3)
                self.state.upsms[ticket] = {"mobile": mobile, "content": content}
                raise Refusal(UP_SMS, "请发送短信完成验证", reply_sms={
                    "number": UP_SMS_NUMBER, "content": content, "need_code": False,
                    "upsms_ticket": ticket, "tips": "发送短信后点击登录"})
            self.state.sms[target] = "{:06d}".format(secrets.randbelow(1000000))
            self.state.changed()
        return reply()

    def check_code(self, target, code, up_content="", upsms_ticket=""):
        with self.state.cond:
            if up_content or upsms_ticket:
                sent = next((t for t, u in self.state.upsms.items() if u["mobile"] == target and (
                    t == upsms_ticket or u["content"] == up_content)), None)
                if sent is None:
                    raise Refusal(WRONG_SMS, "上行短信未收到")
                del self.state.upsms[sent]
                return
            if not code or self.state.sms.get(target) != code:
                raise Refusal(WRONG_SMS, "短信验证码错误")
            del self.state.sms[target]

    def settings(self, mobile):
        with self.state.cond:
            return self.state.mobile_settings.get(national(mobile), {}) if mobile else {}

    def user_of(self, mobile):
        with self.state.cond:
            uid = self.state.user_by_name(mobile)
        if uid is None:
            raise Refusal(WRONG_CREDENTIALS, "该手机号未注册")
        return uid

    def signed_in(self, uid, device_id):
        with self.state.cond:
            force_pwd = not self.state.users[uid]["password_set"]
            settings = self.state.mobile_settings.get(self.state.users[uid]["mobile"], {})
        extra = {}
        if settings.get("welcome_extra_msg"):
            extra["welcome_extra_msg"] = settings["welcome_extra_msg"]
        user = self.service.user_with_new_token(uid, device_id, **extra)
        verify_status = dict(NOTHING_TO_VERIFY, **settings.get("verify_status", {}))
        return reply(user=user, force_pwd=force_pwd, verify_status=verify_status)

    def get_sms(self, call):
        device_id, mobile, _ = call.need("device_id", "mobile", "pelv_udid")
        self.service.device(device_id)
        return self.send_code(mobile, mobile)

    def send_verify_sms(self, call):
        device_id, mobile, method = call.need("device_id", "mobile_num", "method")
        self.service.device(device_id)
        return self.send_code(mobile, mobile)

    def verify_sms(self, call):
        device_id, mobile, code, up_content, _, _ = call.need(
            "device_id", "mobile", "smscode", "up_content", "login_for", "pelv_udid")
        self.service.device(device_id)
        self.check_code(mobile, code, up_content)
        uid = self.user_of(mobile)
        ticket = fresh("sms-")
        with self.state.cond:
            self.state.sms_tickets[ticket] = mobile
            login = self.state.users[uid]["login"]
        if not self.settings(mobile).get("related", True):
            return reply(ticket=ticket, guide_text="", related_emails=[], related_accounts=[])
        return reply(ticket=ticket, guide_text="",
                     related_emails=[{"email": login["account_name"], "relation_id": "r-" + uid}],
                     related_accounts=[{"username": login["account_name"],
                                        "relation_id": int(uid), "login_type": 1}])

    def login_by_sms(self, call):
        device_id, mobile, code, upsms_ticket, _ = call.need(
            "device_id", "mobile_num", "sms_code", "upsms_ticket", "opt_fields")
        self.service.device(device_id)
        self.check_code(mobile, code, upsms_ticket=upsms_ticket)
        return self.signed_in(self.user_of(mobile), device_id)

    def finish(self, call):
        device_id, ticket, _, _, _ = call.need("device_id", "ticket", "login_for", "opt_fields",
                                               "pelv_udid")
        self.service.device(device_id)
        if "no_reuse_remind" in call.params and "is_from_confirm_page" not in call.params:
            raise Refusal(BAD_PARAMS, "no_reuse_remind comes only from the confirm page")
        with self.state.cond:
            mobile = self.state.sms_tickets.get(ticket)
        if mobile is None:
            raise Refusal(UNKNOWN, "验证票据无效")
        self.service.check_un(call.tail_un(), mobile)
        uid = self.user_of(mobile)
        relation = call.arg("relation_id")
        if relation and relation not in ("r-" + uid, uid):  # the e-mail's or the account's
            raise Refusal(UNKNOWN, "关联账号无效")
        settings = self.settings(mobile)
        if settings.get("recycled") == "new_owner" and "is_from_confirm_page" not in call.params:
            raise Refusal(RECYCLED, "该手机号已被运营商回收", gm_url=settings.get("gm_url", ""))
        if relation and settings.get("inactive_relation"):
            risk = fresh("rl-")
            with self.state.cond:
                self.state.risk_tickets[risk] = uid
            raise Refusal(INACTIVE_RELATION, "该手机号长久未活跃", rl_verify_ticket=risk)
        with self.state.cond:
            self.state.sms_tickets.pop(ticket, None)
        with self.state.cond:
            if "risk" in self.state.users[uid]["flags"]:
                risk = fresh("rl-")
                self.state.risk_tickets[risk] = uid
                raise Refusal(LOCKED, "账号存在风险，请验证后登录", rl_verify_ticket=risk,
                              gm_url=call.api_base() + "page/gm")
        return self.signed_in(uid, device_id)

    def verify_pwd(self, call):
        device_id, mobile, password, _, _, _ = call.need(
            "device_id", "mobile", "password", "login_for", "opt_fields", "pelv_udid")
        self.service.device(device_id)
        self.service.check_un(call.tail_un(), mobile)
        uid = self.user_of(mobile)
        with self.state.cond:
            expected = hashlib.md5(self.state.users[uid]["password"].encode()).hexdigest()
            sms_only = "sms_only" in self.state.users[uid]["flags"]
        if password != expected:
            raise Refusal(WRONG_CREDENTIALS, "密码错误", gm_url=call.api_base() + "page/gm",
                          account_help_url=call.api_base() + "page/account_help")
        if sms_only:
            raise Refusal(SMS_ONLY, "该账号仅支持短信验证码登录")
        settings = self.settings(mobile)
        if settings.get("recycled") == "old_owner":
            raise Refusal(RECYCLED, "该手机号已被运营商回收", gm_url=settings.get("gm_url", ""),
                          account_help_url=settings.get("account_help_url", ""))
        return self.signed_in(uid, device_id)

    def set_pwd(self, call):
        device_id, token, password, _ = call.need("device_id", "token", "password", "pelv_udid")
        uid = self.service.token_user(call, token, device_id)
        if not password:
            raise Refusal(BAD_PARAMS, "password is empty")
        with self.state.cond:
            self.state.users[uid].update(password=password, password_set=True)
        return reply()

    def get_sms2(self, call):
        device_id, uid, token, _ = call.need("device_id", "user_id", "token", "pelv_udid")
        self.service.token_user(call, token, device_id, uid)
        return self.send_code(uid)

    def verify_sms2(self, call):
        device_id, uid, token, code, up_content, _, _ = call.need(
            "device_id", "user_id", "token", "smscode", "up_content", "login_for", "pelv_udid")
        call.number("login_for")
        self.service.token_user(call, token, device_id, uid)
        self.check_code(uid, code, up_content)
        return self.signed_in(uid, device_id)

    def user_info(self, call):
        device_id, mobile = call.need("device_id", "mobile")
        self.service.device(device_id)
        with self.state.cond:
            uid = self.state.user_by_name(mobile)
            flags = self.state.users[uid]["flags"] if uid else []
        return reply(registered=uid is not None, yd_logined=False, force_sms="sms_only" in flags,
                     pre_active=0)

    def release_risk(self, call):
        device_id, token, ticket = call.need("device_id", "token", "rl_verify_ticket")
        self.service.token_user(call, token, device_id)
        with self.state.cond:
            uid = self.state.risk_tickets.pop(ticket, None)
            if uid is None:
                raise Refusal(UNKNOWN, "风险票据无效")
            if "risk" in self.state.users[uid]["flags"]:
                self.state.users[uid]["flags"].remove("risk")
        return reply(success=True)

    def update_rl_status(self, call):
        device_id, token, _ = call.need("device_id", "token", "scene")
        status = call.number("rl_status")
        uid = self.service.token_user(call, token, device_id)
        with self.state.cond:
            self.state.users[uid]["rl_status"] = status
        return reply(rl_status=status)

    def guide(self, call):
        device_id, token = call.need("device_id", "token")
        call.number("last_guide_timestamp")
        call.number("last_guide_switch_timestamp")
        self.service.token_user(call, token, device_id)
        with self.state.cond:
            guide = dict(self.state.mobile_guide)
        code, reason = guide.pop("code"), guide.pop("reason")
        if code != 200:
            raise Refusal(code, reason or "guide refused")
        if guide["guide_timestamp"] is None:
            guide["guide_timestamp"] = int(time.time())
        return reply(id="guide-mobile", login_type=7, **guide)

    def common_send_sms(self, call):
        device_id, token, _ = call.need("device_id", "token", "op_type")
        uid = self.service.token_user(call, token, device_id)
        return self.send_code(uid)

    def register(self, add):
        add("POST", "api/users/login/mobile/get_sms", self.get_sms)
        add("GET", "api/users/login/mobile2/send_verify_sms", self.send_verify_sms)
        add("POST", "api/users/login/mobile/verify_sms", self.verify_sms)
        add("POST", "api/users/login/mobile2/login_by_sms", self.login_by_sms)
        add("POST", "api/users/login/mobile/finish", self.finish)
        add("POST", "api/users/login/mobile/verify_pwd", self.verify_pwd)
        add("POST", "api/users/login/mobile/set_pwd", self.set_pwd)
        add("POST", "api/users/login/mobile/get_sms2", self.get_sms2)
        add("POST", "api/users/login/mobile/verify_sms2", self.verify_sms2)
        add("POST", "api/users/login/mobile/user_info", self.user_info)
        add("POST", "api/users/login/mobile/release_risk", self.release_risk)
        add("POST", "api/users/login/mobile/update_rl_status", self.update_rl_status)
        add("POST", "api/users/login/mobile/guide", self.guide)
        add("GET", "api/users/common/send_sms", self.common_send_sms)


class Payments:
    """Orders made by control, the cashier, the payment applications of every method, the
    second factors of e-card and MC point payments, QR-code pay and pay confirmation."""

    def __init__(self, service):
        self.service = service
        self.state = service.state

    def order(self, call, order_id, device_id, token):
        """The order of the token's user, after the token check."""
        uid = self.service.token_user(call, token, device_id)
        with self.state.cond:
            order = self.state.orders.get(order_id)
        if order is None or order["user_id"] != uid or order["game_id"] != call.ids.get(
                "game", order["game_id"]):
            raise Refusal(UNKNOWN, "订单不存在")
        return order

    def path_order(self, call, device_key="id"):
        device_id, token = call.need(device_key, "token")
        return self.order(call, call.ids["order"], device_id, token)

    @staticmethod
    def order_info(order):
        return {k: order[k] for k in ("id", "status", "create_time", "expire_time", "buyer_id",
                                      "currency", "price", "tag", "channelid", "discount_price",
                                      "discount_reason", "goods_name")}

    @staticmethod
    def result(order):
        return {"id": order["id"], "status": order["status"], "reason": order["reason"],
                "amount_to_display": "{:.2f}".format(order["amount"] / 100)}

    def pay(self, order, method, status=4):
        with self.state.cond:
            order.update(status=status, reason="", paid_by=method)
            self.state.changed()

    def balance(self, order):
        with self.state.cond:
            return self.state.balances.setdefault(order["user_id"], dict(BALANCES))

    def method(self, call, order, key):
        balance = self.balance(order)
        value = {"key": key, "name": key, "description": "", "enabled": True, "status": 1,
                 "reason": "", "icon_url": call.api_base() + "assets/icon/{}.png".format(key),
                 "discount_price": order["price"], "discount_reason": "", "hot": key == "alipay",
                 "balance": balance.get(key, 0),
                 "deposite_url": call.api_base() + "page/deposit/" + key,
                 "faq_url": call.api_base() + "page/faq/" + key,
                 "ecard_insufficient": balance["ecard"] < order["amount"],
                 "mcpoint_insufficient": balance["mcpoint"] < order["amount"],
                 "select_amounts": [], "restrict": [], "currency": "CNY", "currency_unit": "元",
                 "tag_list": [{"key": "recommend", "desc": "推荐"}] if key == "alipay" else []}
        if key == "epay":
            value["extra_info"] = {"sub_pay_method_list": [
                {"enabled": True, "key": "balance", "name": "余额", "discount_desc_list": [],
                 "icon_url": "", "quick_pay_id": "", "description": ""},
                {"enabled": True, "key": "quickPay", "name": "快捷支付", "discount_desc_list": [],
                 "icon_url": "", "quick_pay_id": "qp-1", "description": ""}]}
        members = copy.deepcopy(order["shape"].get("method_members", {}).get(key, {}))
        if "sub_pay_method_list" in members:
            value["extra_info"] = {"sub_pay_method_list": members.pop("sub_pay_method_list")}
        value.update(members)
        return value

    def init(self, call):
        order = self.path_order(call)
        if "only_signpay_method" in call.params:
            methods = [m for m in order["methods"] if m in SIGN_PAY_METHODS]
        else:
            call.number("pay_cashier_type")
            methods = order["methods"]
        game = call.ids["game"]
        members = {"last_pay_method": "", "last_pay_method_icon_enable": 1,
                   "is_allow_one_step_payment": 1,
                   "default_pay_method": methods[0] if methods else ""}
        members.update({k: v for k, v in order["shape"].get("init", {}).items()
                        if k not in ("currency", "goods_name")})
        return reply(game={"id": game, "name": "game " + game}, order=self.order_info(order),
                     pay_methods=[self.method(call, order, m) for m in methods], **members)

    @staticmethod
    def offered(order, method):
        if method not in order["methods"]:
            raise Refusal(NOT_PAYABLE, "不支持的支付方式: " + method)
        if order["status"] in (4, 6, 7):
            raise Refusal(NOT_PAYABLE, "订单已结束")

    def payments(self, call):
        """Applies a payment: e-card or MC point ("use_web"), or a QR-code method."""
        order = self.path_order(call)
        method = call.need("pay_method")[0]
        self.offered(order, method)
        if "use_web" not in call.params:
            return reply(order={"qrcode": "{}pay/{}".format(call.api_base(), order["id"]),
                                "qrcode_img_url": "{}assets/qrcode/{}.png".format(
                                    call.api_base(), order["id"])})
        if method not in ("ecard", "mcpoint"):
            raise Refusal(NOT_PAYABLE, "use_web applies to ecard and mcpoint only")
        balance = self.balance(order)
        status = int(order["shape"].get("apply_status", 5))
        with self.state.cond:
            order["status"] = status
        shape = dict({"pwd_check": True, "need_to_verify": True, "can_verify": True,
                      "passprotect_info": self.passprotect(order)},
                     **order["shape"].get("apply", {}))
        return reply(order={"status": status, "id": order["id"],
                            "ecard_insufficient": balance["ecard"] < order["amount"],
                            "ecard_balance": balance["ecard"],
                            "mcpoint_insufficient": balance["mcpoint"] < order["amount"],
                            "mcpoint_balance": balance["mcpoint"]}, **shape)

    def passprotect(self, order):
        with self.state.cond:
            mobile = self.state.users[order["user_id"]]["mobile"]
        return {"0": {"enable": True}, "1": {"enable": True, "cos": sorted(PROTECTION_CARD)},
                "2": {"enable": True, "number": mobile[:3] + "****" + mobile[-4:]}}

    def check_factor(self, call, uid, apply):
        passwd, pptype, otp, ppc, sms = call.need("passwd", "pptype", "otppwd", "ppcpwd", "smspwd")
        if apply.get("pwd_check", True) and passwd != PAY_PASSWORD:
            raise Refusal(WRONG_FACTOR, "支付密码错误")
        if not apply.get("need_to_verify", True):
            return
        card = sorted(PROTECTION_CARD)
        with self.state.cond:
            token_code = self.state.otps.get(uid, PAY_OTP)
        if pptype == "otp" and otp == token_code:
            return
        if pptype == "ppc" and call.arg("cos", None) == ";".join(card) and ppc == "".join(
                PROTECTION_CARD[c] for c in card):
            return
        with self.state.cond:
            if pptype == "sms" and sms and self.state.sms.get(uid) == sms:
                del self.state.sms[uid]
                return
        raise Refusal(WRONG_FACTOR, "二次验证失败: " + repr(pptype))

    def payment(self, call):
        order = self.path_order(call)
        method = call.ids["method"]
        self.offered(order, method)
        if method not in ("ecard", "mcpoint"):
            raise Refusal(NOT_PAYABLE, "only ecard and mcpoint are paid with a password")
        self.check_factor(call, order["user_id"], order["shape"].get("apply", {}))
        balance = self.balance(order)
        status = int(order["shape"].get("payment_status", 4))
        with self.state.cond:
            if status == 4:
                if balance[method] < order["amount"]:
                    raise Refusal(NOT_PAYABLE, "余额不足")
                balance[method] -= order["amount"]
        self.pay(order, method, status)
        with self.state.cond:
            order["reason"] = order["shape"].get("payment_reason", "")
        return reply(order=dict(self.result(order), ecard_insufficient=False,
                                ecard_balance=balance["ecard"], mcpoint_insufficient=False,
                                mcpoint_balance=balance["mcpoint"]))

    def epay(self, call):
        order = self.path_order(call)
        self.offered(order, "epay")
        for name in ("sub_pay_method", "quick_pay_id"):
            if name in call.params and not call.arg(name):
                raise Refusal(BAD_PARAMS, "{} is sent empty".format(name))
        params = {name: "" for name in ("clientLoginId", "clientLoginToken", "epayClientId",
                                        "platformSign", "platformSignExpireTime", "appPlatformId",
                                        "orderPlatformId", "clientTimeStamp", "clientOrderId")}
        params.update(pay_url="{}page/epay/{}".format(call.api_base(), order["id"]),
                      clientOrderId=order["id"])
        with self.state.cond:
            order["status"] = 1
        return reply(order={"id": order["id"], "status": 1}, epay_params=params)

    def alipay_pc(self, call):
        order = self.path_order(call)
        self.offered(order, "alipay")
        return reply(url="{}page/alipay/{}".format(call.api_base(), order["id"]))

    def ecard_balance(self, call):
        order = self.path_order(call)
        balance = self.balance(order)["ecard"]
        return reply(balance=balance, description="一卡通余额",
                     deposite_url=call.api_base() + "page/deposit/ecard",
                     ecard_insufficient=balance < order["amount"])

    def one_step(self, call):
        order = self.path_order(call, "device_id")
        method = call.need("pay_method")[0]
        self.offered(order, method)
        self.pay(order, method, status=int(order["shape"].get("one_step_status", 1)))
        with self.state.cond:
            order["reason"] = order["shape"].get("one_step_reason", "")
        return reply(order=self.result(order))

    def query(self, call):
        order = self.path_order(call)
        with self.state.cond:
            if order["query_statuses"]:
                order["status"] = order["query_statuses"].pop(0)
                self.state.changed()
        return reply(order=self.result(order))

    # QR-code pay -------------------------------------------------------------------------------

    def create_pay(self, call):
        device_id, token, order_id, _ = call.need("device_id", "token", "order_id",
                                                  "qrcode_channel_type")
        order = self.order(call, order_id, device_id, token)
        uuid = fresh("qrpay-")
        with self.state.cond:
            self.state.qrcodes[uuid] = new_code("pay", order_id=order["id"])
        return reply(uuid=uuid, scanner_name="ZorvaGames",
                     qrcode_icon_url=call.api_base() + "assets/icon/qrcode.png",
                     **self.qrcode_pay_interval())

    @staticmethod
    def external_uuid(uid, order_id):
        return "external:{}:{}".format(uid, order_id)

    def external_order(self, uid, order_id):
        with self.state.cond:
            order = self.state.orders.get(order_id)
        if order is None or order["user_id"] != uid:
            raise Refusal(UNKNOWN, "订单不存在")
        return order

    def create_external(self, call):
        order_id, uid, _ = call.need("order_id", "user_id", "qrcode_channel_type")
        call.number("src_client_type")
        self.external_order(uid, order_id)
        with self.state.cond:
            self.state.qrcodes[self.external_uuid(uid, order_id)] = new_code("external",
                                                                              order_id=order_id)
        return reply(scanner_name="ZorvaGames",
                     qrcode_icon_url=call.api_base() + "assets/icon/qrcode.png",
                     **self.qrcode_pay_interval())

    def qrcode_pay_interval(self):
        with self.state.cond:
            interval = self.state.qrcode_pay["query_interval"]
        return {} if interval is None else {"query_interval": interval}

    def external_code(self, uid, order_id):
        with self.state.cond:
            code = self.state.qrcodes.get(self.external_uuid(uid, order_id))
        if code is None:
            raise Refusal(UNKNOWN, "二维码不存在")
        return code

    def external_image(self, call):
        uid, order_id = call.need("uid", "data_id")
        self.external_code(uid, order_id)
        return qrcode_pay_image(self.state, uid + order_id)

    def query_external(self, call):
        uid, order_id = call.need("uid", "order_id")
        order = self.external_order(uid, order_id)
        code = self.external_code(uid, order_id)
        if "curr_status" in call.params:
            call.number("curr_status")
        with self.state.cond:
            scripted = next_scripted_status(code)
        if not scripted and "curr_status" in call.params:
            self.state.hold(lambda: code_state(code), call.arg("curr_status"))
        with self.state.cond:
            status = code_state(code)
            order_status = order["status"] if order["status"] in (4, 6, 7) else 1
            order_status = code.get("order_status", order_status)
            sn = code["sn"] if "sn" in code else order["sn"] if order_status == 4 else ""
        if status == "expired":
            raise Refusal(CODE_EXPIRED, "二维码已过期")
        if status == "cancelled":
            raise Refusal(CODE_CANCELLED, "二维码已取消")
        return reply(qrcode={"status": status}, order={"status": order_status, "sn": sn})

    # Pay confirmation --------------------------------------------------------------------------

    def confirm_create(self, call):
        order_id, device_id, token = call.need("order_id", "device_id", "token")
        order = self.order(call, order_id, device_id, token)
        event_id = fresh("ev-")
        with self.state.cond:
            self.state.events[event_id] = {"status": 0, "order_id": order["id"],
                                           "device_id": device_id}
        return reply(201, event_id=event_id, icon_url=call.api_base() + "assets/icon/confirm.png",
                     qrcode_url="{}assets/qrcode/{}.png".format(call.api_base(), event_id),
                     query_interval=1)

    def event(self, call):
        device_id, event_id = call.need("device_id", "event_id")
        self.service.device(device_id)
        with self.state.cond:
            event = self.state.events.get(event_id)
        if event is None or event["device_id"] != device_id:
            raise Refusal(UNKNOWN, "确认事件不存在")
        return event

    def poll_event(self, call):
        event = self.event(call)
        if "curr_status" in call.params:
            call.number("curr_status")
            self.state.hold(lambda: event["status"], call.arg("curr_status"))
        with self.state.cond:
            return reply(status=event["status"])

    def cancel_event(self, call):
        event = self.event(call)
        with self.state.cond:
            event["status"] = 3
            self.state.changed()
        return reply()

    def register(self, add):
        order = "games/{game}/orders/{order}"
        add("GET", order + "/init", self.init)
        add("GET", order + "/payments", self.payments)
        add("GET", order + "/payments/{method}", self.payment)
        add("GET", order + "/payments/epay", self.epay)
        add("GET", order + "/payments/alipaypc", self.alipay_pc)
        add("GET", order + "/user_ecard_balance", self.ecard_balance)
        add("GET", "api/payments/one_step_payment/" + order + "/pay", self.one_step)
        add("GET", order + ".json", self.query)
        add("GET", "api/qrcode/create_pay", self.create_pay)
        add("GET", "api/qrcode/create_external_pay", self.create_external)
        add("GET", "api/qrcode/external_image", self.external_image)
        add("GET", "api/qrcode/query_external", self.query_external)
        add("POST", "api/payments/pay_confirm/qrcode_create", self.confirm_create)
        add("GET", "api/payments/pay_confirm/poll_event", self.poll_event)
        add("POST", "api/payments/pay_confirm/cancel_event", self.cancel_event)


class Subscriptions:
    """Pay contracts: the sign methods, signing by a code (with or without paying an order), the
    user's contracts with their priority, and paying an order through one."""

    def __init__(self, service, payments):
        self.service = service
        self.payments = payments
        self.state = service.state

    def user(self, call):
        device_id, uid, token = call.need("device_id", "user_id", "token")
        self.service.token_user(call, token, device_id, uid)
        return uid

    def contracts(self, uid):
        return self.state.contracts.setdefault(uid, [])

    def sign_methods(self, call):
        device_id, token = call.need("device_id", "token")
        self.service.token_user(call, token, device_id)
        return reply(sign_methods=[
            dict(m, icon_url="{}assets/icon/sign{}.png".format(call.api_base(), m["sign_method"]))
            for m in SIGN_METHODS])

    def info(self, call):
        uid = self.user(call)
        with self.state.cond:
            signed = list(self.contracts(uid))
            off = {t for u, t in self.state.not_realtime if u == uid}
        names = {m["sign_type"]: m["sign_type_name"] for m in SIGN_METHODS}
        return reply(user_sign_types=[{"sign_type": t, "sign_type_name": names.get(t, ""),
                                       "icon_url": "", "support_realtime": t not in off}
                                      for t in signed])

    def apply(self, call):
        uid = self.user(call)
        sign_method = call.number("sign_method")
        method = next((m for m in SIGN_METHODS if m["sign_method"] == sign_method), None)
        if method is None:
            raise Refusal(BAD_PARAMS, "unknown sign_method {}".format(sign_method))
        order_id = None
        if call.route.endswith("apply_and_pay"):
            order = self.payments.order(call, call.need("order_id")[0], call.arg("device_id"),
                                        call.arg("token"))
            Payments.offered(order, order["methods"][0] if order["methods"] else "")
            order_id = order["id"]
        code_id = fresh("sign-")
        with self.state.cond:
            self.state.qrcodes[code_id] = new_code("contract", user_id=uid, order_id=order_id,
                                                   sign_type=method["sign_type"], sign_status=0)
        return reply(qrcode_url="{}assets/qrcode/{}.png".format(call.api_base(), code_id),
                     qrcode_uid=code_id)

    def code_query(self, call):
        uid = self.user(call)
        with self.state.cond:
            code = self.state.qrcodes.get(call.need("qrcode_uid")[0])
            if code is None or code["kind"] != "contract" or code["user_id"] != uid:
                raise Refusal(UNKNOWN, "签约二维码不存在")
            return reply(qrcode_status=2 if code["expired"] else code["status"],
                         sign_status=code["sign_status"])

    def query(self, call):
        uid = self.user(call)
        with self.state.cond:
            return reply(is_sign=1 if self.contracts(uid) else 0)

    def signed_type(self, call, uid):
        sign_type = call.number("sign_type")
        if sign_type not in self.contracts(uid):
            raise Refusal(UNKNOWN, "未签约该方式")
        return sign_type

    def priority(self, call):
        uid = self.user(call)
        with self.state.cond:
            sign_type = self.signed_type(call, uid)
            contracts = self.contracts(uid)
            contracts.remove(sign_type)
            contracts.insert(0, sign_type)
        return reply()

    def unsign(self, call):
        uid = self.user(call)
        with self.state.cond:
            self.contracts(uid).remove(self.signed_type(call, uid))
            self.state.changed()
        return reply()

    def signpay(self, call):
        order = self.payments.path_order(call)
        with self.state.cond:
            if not self.contracts(order["user_id"]):
                raise Refusal(NOT_PAYABLE, "未签约免密支付")
        if order["status"] in (4, 6, 7):
            raise Refusal(NOT_PAYABLE, "订单已结束")
        self.payments.pay(order, "signpay")
        return reply(order=Payments.order_info(order))

    def register(self, add):
        add("GET", "api/contract/sign_methods", self.sign_methods)
        add("GET", "api/contract/info", self.info)
        add("GET", "api/contract/apply", self.apply)
        add("GET", "api/contract/apply_and_pay", self.apply)
        add("GET", "api/qrcode/contract/query", self.code_query)
        add("GET", "api/contract/query", self.query)
        add("POST", "api/contract/priority", self.priority)
        add("POST", "api/contract/unsign", self.unsign)
        add("POST", "games/{game}/orders/{order}/payments/signpay", self.signpay)


class Configuration:
    """The game and common configurations, login methods, the translation file, the user centre
    and its outgoing links, real name, and the device report and data upload."""

    def __init__(self, service):
        self.service = service
        self.state = service.state

    def config(self, name):
        with self.state.cond:
            return copy.deepcopy(self.state.configs[name])

    def pc_config(self, call):
        self.service.device(call.need("device_id")[0])
        return reply(game={"config": self.config("pc_config")})

    def common(self, call):
        return reply(**self.config("common"))

    def login_methods(self, call):
        sent = call.need("country_codes_hash")[0]
        value = self.config("login_methods")
        codes = value.get("config", {}).get("7", {}).get("country_codes")
        if isinstance(codes, dict) and sent and sent == codes.get("hash"):
            codes.pop("list", None)
        return reply(**value)

    def translation(self, call):
        project, cp, cv, app_id, app_mode = call.need("project", "cp", "cv", "app_id", "app_mode")
        if (project, cp, cv) != ("orlimar", "p", CLIENT_VERSION[1:]) or app_mode not in ("1", "2"):
            raise Refusal(BAD_PARAMS, "project, cp, cv or app_mode is wrong")
        with self.state.cond:
            if app_id not in self.state.games.values():
                raise Refusal(BAD_PARAMS, "unknown app_id " + repr(app_id))
            digest = hashlib.md5(self.state.translation).hexdigest()
            url = self.state.translation_url
        if url is None:
            port = urllib.parse.urlsplit("//" + call.request.headers.get("Host", "")).port
            url = "https://{}{}{}".format(self.translation_host(), ":{}".format(port) if port else "",
                                          TRANSLATION_FILE)
        return reply(data={"hash": digest, "url": url})

    def translation_host(self):
        return "i18n." + (self.service.settings.value("tolv/i18nDomain") or "localhost")

    def translation_file(self, call):
        with self.state.cond:
            return Response(200, [("Content-Type", "application/json")], self.state.translation)

    def user_center(self, call):
        device_id, uid = call.ids["device"], call.ids["user"]
        self.service.device(device_id)
        self.service.token_user(call, call.need("token")[0], device_id, uid)
        return reply(user_center=self.config("user_center"))

    def outgoing_mobile_web(self, call):
        self.service.device(call.ids["device"])
        call.need("pelv_udid")
        return reply(outgoing={"url": call.api_base() + "page/outgoing/mobile_web"})

    def outgoing(self, call):
        device_id, uid, entry = call.ids["device"], call.ids["user"], call.ids["entry"]
        self.service.device(device_id)
        call.need("pelv_udid")
        self.service.token_user(call, call.need("token")[0], device_id, uid)
        if entry not in [e.get("key") for e in self.config("user_center")]:
            raise Refusal(UNKNOWN, "unknown entry " + repr(entry))
        return reply(outgoing={"url": call.api_base() + "page/outgoing/" + entry})

    def appeal(self, call):
        token, device_id, _ = call.need("token", "device_id", "scene")
        self.service.token_user(call, token, device_id)
        return reply(url=call.api_base() + "page/appeal")

    def realname_verify(self, call):
        device_id, token, realname, _, id_num = call.need(
            "device_id", "token", "realname", "id_region", "id_num")
        uid = self.service.token_user(call, token, device_id)
        if not realname:
            raise Refusal(BAD_PARAMS, "姓名不能为空", invalid_field="realname")
        if not re.fullmatch(r"[0-9]{17}[0-9Xx]", id_num):
            raise Refusal(BAD_PARAMS, "身份证号码有误", invalid_field="id_num")
        minor = int(id_num[6:10]) > time.gmtime().tm_year - 18
        with self.state.cond:
            self.state.users[uid].update(realname_status=1, need_aas=minor)
            self.state.changed()
        return reply(realname_type="id_card", need_aas=minor, invalid_field="")

    def realname_guide(self, call):
        uid = call.need("user_id")[0]
        with self.state.cond:
            user = self.state.users.get(uid)
            if user is None:
                raise Refusal(UNKNOWN, "unknown user " + repr(uid))
            need = user["realname_status"] == 0
            text = self.state.configs["realname_guide"] if need else ""
        return reply(need_guide=1 if need else 0, realname_guide_msg=text)

    def device_upload(self, call):
        device_id, udid = call.need("device_id", "udid")
        description = dict(zip(DESCRIPTION, call.need(*DESCRIPTION)))
        self.service.device(device_id)
        with self.state.cond:
            self.state.reports.append({"device_id": device_id, "udid": udid,
                                       "description": description})
            self.state.changed()
        return reply(upload_time=int(time.time()))

    def data_upload(self, call):
        device_id, uid, token = call.need("device_id", "user_id", "token")
        self.service.token_user(call, token, device_id, uid)
        value, plain = self.service.decrypted(call, device_id)
        if not isinstance(value, dict) or set(value) != {"type", value.get("type")}:
            raise Refusal(BAD_BLOCK, "params must hold \"type\" and the member it names")
        with self.state.cond:
            self.state.uploads.append({"device_id": device_id, "user_id": uid,
                                       "plain": plain.decode("utf-8")})
            self.state.changed()
        return reply(result="ok")

    def register(self, add):
        add("GET", "games/pc_config", self.pc_config)
        add("GET", "config/common.json", self.common)
        add("GET", "games/{game}/login_methods", self.login_methods)
        add("GET", "api/config", self.translation, kind="translation", checked=False)
        add("GET", "files/translation.json", self.translation_file, kind="translation",
            checked=False)
        self.service.devserver.router.add("GET", TRANSLATION_FILE,
                                          lambda request: self.translation_file(None),
                                          host=self.translation_host())
        add("GET", "games/{game}/devices/{device}/users/{user}/user_center", self.user_center)
        add("GET", "games/{game}/devices/{device}/outgoings/mobile_web", self.outgoing_mobile_web)
        add("GET", "games/{game}/devices/{device}/users/{user}/outgoings/{entry}", self.outgoing)
        add("GET", "api/other/get_appeal_url", self.appeal)
        add("POST", "api/users/realname/verify", self.realname_verify)
        add("POST", "api/users/realname/update_by_token", self.realname_verify)
        add("GET", "api/users/query_realname_guide", self.realname_guide, kind="guide")
        add("POST", "api/devices/upload", self.device_upload)
        add("POST", "api/data/upload", self.data_upload)


def load_catalogue(name):
    with open(os.path.join(CATALOGUE_DIR, name), encoding="utf-8") as f:
        return json.load(f)


def register(devserver):
    pages = (devserver.settings.value("tolv/host/production") or "") + "/tolv/"
    state = State(load_catalogue("games.json"), load_catalogue("users.json"), pages)
    service = Service(devserver, state)
    accounts = Accounts(service)
    control = Control(service)
    add = service.add
    add("POST", "games/{game}/devices", accounts.register_device)
    add("POST", "games/{game}/devices/{device}/transform_pelv", accounts.transform)
    add("POST", "games/{game}/devices/{device}/users", accounts.login)
    add("POST", "games/{game}/devices/{device}/users/{user}/logout", accounts.logout)
    add("GET", "games/{game}/devices/{device}/users/{user}", accounts.token_login,
        client_versions=(CLIENT_VERSION, ""))
    add("GET", "games/{game}/devices/{device}/users/{user}/info", accounts.user_info)
    add("POST", "api/users/login/ticket", accounts.ticket_login)
    add("POST", "api/users/login/corvanet/auth", accounts.corvanet_login)
    add("GET", "api/users/check_token", accounts.check_token)
    add("POST", "api/users/get_pelv_login_ticket_by_token", accounts.create_ticket)
    add("POST", "api/users/create_ticket", accounts.create_ticket)
    add("GET", "api/reverify/mibao/result", accounts.reverify_result)
    add("GET", "api/qrcode/create_login", accounts.qrcode_create)
    add("GET", "api/qrcode/image", accounts.qrcode_image)
    add("GET", "api/qrcode/query", accounts.qrcode_query)
    add("POST", "api/users/login/qrcode/exchange_token", accounts.exchange_token)
    Mobile(service).register(add)
    payments = Payments(service)
    payments.register(add)
    Subscriptions(service, payments).register(add)
    Configuration(service).register(add)
    tolv_aas.register(devserver)
    verification_page = VerificationPage(state)
    verification_page.register(add)
    oauth_pages = OauthPages(service)
    oauth_pages.register(add)
    face_pages = FacePages(state)
    face_pages.register(add)
    for page in ("page/{path*}", "api/users/realname/guide", "register2", "api/other/review"):
        add("GET", page, service.page, checked=False)
    add("GET", "assets/{kind}/{name}.png", service.image, checked=False)
    service.register()

    bind_mobile = bindmobile.register(devserver, state.games)

    def reset(_message):
        state.reset()
        bind_mobile.reset()
        return {}

    devserver.handoffs["tolv.sign_in_ticket"] = control.accept_ticket
    commands = devserver.commands
    commands["tolv.reset"] = reset
    commands["tolv.qrcode"] = control.steer_qrcode
    commands["webapi.qrcode"] = control.steer_qrcode
    commands["tolv.qrcode_login"] = control.set_qrcode_login
    commands["tolv.order"] = control.make_order
    commands["tolv.order_status"] = control.set_order_status
    commands["tolv.order_shape"] = control.set_order_shape
    commands["tolv.balance"] = control.set_balance
    commands["tolv.otp"] = control.set_otp
    commands["tolv.event"] = control.set_event_status
    commands["tolv.qrcode_pay"] = control.set_qrcode_pay
    commands["tolv.contract"] = control.set_contract
    commands["tolv.sms"] = control.read_sms
    commands["tolv.tokens"] = control.read_tokens
    commands["tolv.tickets"] = control.read_tickets
    commands["tolv.ticket"] = control.make_ticket
    commands["tolv.end_token"] = control.end_token
    commands["tolv.verify"] = control.demand_verification
    commands["tolv.verifications"] = control.read_verifications
    commands["tolv.complete_verification"] = control.complete_verification
    commands["tolv.verify_page"] = verification_page.set_step
    commands["tolv.oauth"] = oauth_pages.choose
    commands["tolv.config"] = control.set_config
    commands["tolv.login_methods"] = control.set_login_methods
    commands["tolv.translation"] = control.set_translation
    commands["tolv.reports"] = control.read_reports
    commands["tolv.calls"] = control.read_calls
    commands["tolv.wait_held"] = control.wait_held
    commands["tolv.mobile"] = control.set_mobile
    commands["tolv.mobile_guide"] = control.set_mobile_guide
    commands["tolv.user_mobile"] = control.set_user_mobile
    commands["tolv.user"] = control.set_user
    commands["tolv.face_page"] = face_pages.set_values

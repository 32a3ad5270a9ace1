"""The account SDK's account service (host of the SDK's "VARSK_JF_GAS3_URL", paths under
"/b27/sdk/"): sign-in with the catalogue's accounts and passwords (the player's of users.json and
the social account of social.json), tickets, sign-out.

Bodies are JSON; every answer is HTTP 200 with {"code", "msg", "data"}:
  POST /b27/sdk/login   {"app_id", "account", "password"} or {"app_id", "token"}
                        -> {"sdkuid", "account_id", "account_name", "token"}
  POST /b27/sdk/ticket  {"app_id", "token"} -> {"ticket"}
  POST /b27/sdk/logout  {"token"} -> {}
Codes: 0 done, 1 wrong account or password, 2 unknown app id, 3 unknown or expired token,
400 a body of another shape.

Control commands:
  sdkaccount.tokens           {tokens: [{token, account_id, live}]} every token issued
  sdkaccount.tickets          {tickets: [{ticket, account_id}]} every ticket issued, in order
  sdkaccount.expire {token?}  that token (default: every token) no longer signs in
  sdkaccount.reset            forgets every token and ticket
"""

import json
import os
import secrets
import threading

from roles.webapi.catalogue import CATALOGUE_DIR, social_accounts
from server import Response

BASE = "/b27/sdk/"
DONE, REFUSED, BAD_APP, BAD_TOKEN, BAD_BODY = 0, 1, 2, 3, 400


def _answer(code, msg, data=None):
    body = json.dumps({"code": code, "msg": msg, "data": data if data is not None else {}})
    return Response(200, [("Content-Type", "application/json")], body.encode())


class AccountService:
    def __init__(self, devserver, accounts):
        self._settings = devserver.settings
        self._accounts = accounts  # account_id -> catalogue account
        self._lock = threading.Lock()
        self.reset()

    def reset(self, _message=None):
        with self._lock:
            self._tokens = {}   # token -> {"account_id", "live"}
            self._tickets = []  # {"ticket", "account_id"}
        return {}

    def _body(self, request):
        try:
            body = json.loads(request.body or b"null")
        except ValueError:
            return None
        return body if isinstance(body, dict) else None

    def _app_ok(self, body):
        return body.get("app_id") == self._settings.value("service/varsk/appId")

    def _live_account(self, token):
        with self._lock:
            entry = self._tokens.get(token) if isinstance(token, str) else None
            return entry["account_id"] if entry and entry["live"] else None

    def _signed_in(self, account_id):
        account = self._accounts[account_id]
        token = "vt-" + secrets.token_hex(16)
        with self._lock:
            self._tokens[token] = {"account_id": account_id, "live": True}
        return _answer(DONE, "ok", {"sdkuid": "vsk" + account["login"]["id"],
                                    "account_id": account_id,
                                    "account_name": account["login"]["account_name"],
                                    "token": token})

    def login(self, request):
        body = self._body(request)
        if body is None:
            return _answer(BAD_BODY, "body must be a JSON object")
        if not self._app_ok(body):
            return _answer(BAD_APP, "unknown app id")
        if "token" in body:
            account_id = self._live_account(body["token"])
            if account_id is None:
                return _answer(BAD_TOKEN, "sign-in expired, sign in again")
            return self._signed_in(account_id)
        name, password = body.get("account"), body.get("password")
        match = next((i for i, a in self._accounts.items()
                      if name in (a["login"]["account_name"], i)), None)
        if match is None or not isinstance(password, str) or not secrets.compare_digest(
                password.encode(), self._accounts[match]["password"].encode()):
            return _answer(REFUSED, "wrong account or password")
        return self._signed_in(match)

    def ticket(self, request):
        body = self._body(request)
        if body is None:
            return _answer(BAD_BODY, "body must be a JSON object")
        if not self._app_ok(body):
            return _answer(BAD_APP, "unknown app id")
        account_id = self._live_account(body.get("token"))
        if account_id is None:
            return _answer(BAD_TOKEN, "sign-in expired, sign in again")
        ticket = "vtk-" + secrets.token_hex(16)
        with self._lock:
            self._tickets.append({"ticket": ticket, "account_id": account_id})
        return _answer(DONE, "ok", {"ticket": ticket})

    def logout(self, request):
        body = self._body(request)
        if body is None:
            return _answer(BAD_BODY, "body must be a JSON object")
        with self._lock:
            self._tokens.pop(body.get("token"), None)
        return _answer(DONE, "ok")

    def issued_account(self, token):
        """The account of a live token this service issued, else None (the web API's sign-in)."""
        return self._live_account(token)

    def tokens(self, _message):
        with self._lock:
            return {"tokens": [{"token": t, "account_id": e["account_id"], "live": e["live"]}
                               for t, e in self._tokens.items()]}

    def tickets(self, _message):
        with self._lock:
            return {"tickets": [dict(t) for t in self._tickets]}

    def expire(self, message):
        token = message.get("token")
        with self._lock:
            if token is not None and token not in self._tokens:
                raise ValueError("no such token")
            for key, entry in self._tokens.items():
                if token in (None, key):
                    entry["live"] = False
        return {}


def _catalogue_accounts():
    """account_id -> account of every catalogue account that has a password."""
    def load(name):
        with open(os.path.join(CATALOGUE_DIR, name), encoding="utf-8") as f:
            return json.load(f)
    users = load("users.json")
    accounts = {a["account_id"]: a for a in users["accounts"]}
    player = next(a for a in users["accounts"] if a["login"]["id"] == users["player"])
    # The social account's friends have no password: they never sign in here.
    accounts.update({a["account_id"]: a for a in social_accounts(load("social.json"), player).values()
                     if a["password"]})
    return accounts


def register(devserver):
    accounts = _catalogue_accounts()
    service = AccountService(devserver, accounts)
    for name in ("login", "ticket", "logout"):
        devserver.router.add("POST", BASE + name, getattr(service, name))
    devserver.handoffs["sdkaccount.issued_account"] = service.issued_account
    for name in ("tokens", "tickets", "expire", "reset"):
        devserver.commands["sdkaccount." + name] = getattr(service, name)

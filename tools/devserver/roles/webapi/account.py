"""Sign-in and account: sign-in with the account SDK's result or with a code the server issued,
the session (sid), the websocket token, third party accounts and their tickets (a QR-code sign-in
code that the account-and-payment role confirms is accepted for one, which that role then takes
for the game's sign-in), age information, student verification and tokens."""

import copy
import json
import time

from .routing import BadRequest, ok, refuse, session_cookie
from .state import fresh_token

SIGN_IN_FAILED = 2001
BAD_CODE = 1004


class Account:
    def __init__(self, catalogue, state, handoffs):
        self.catalogue = catalogue
        self.state = state
        self.handoffs = handoffs

    def _login_reply(self, call, user_id):
        login = copy.deepcopy(self.catalogue.accounts[user_id]["login"])
        login["sid"] = self.state.sign_in(user_id)
        return ok(login)

    def post_login(self, call):
        body = call.body()
        sauth = body.get("sauth_json")
        if not isinstance(sauth, str) or not isinstance(body.get("state"), str):
            raise BadRequest("sauth_json and state must be JSON texts")
        try:
            fields = json.loads(sauth)
            account_id, token = fields.get("account_id"), fields.get("token")
        except (ValueError, AttributeError):
            return refuse(SIGN_IN_FAILED, "sign-in result is not readable")
        issued_account = self.handoffs.get("sdkaccount.issued_account")
        if issued_account is None or account_id is None or issued_account(token) != account_id:
            return refuse(SIGN_IN_FAILED, "sign-in result was not issued by the account service")
        user_id = next((i for i, a in self.catalogue.accounts.items()
                        if a["account_id"] == account_id), None)
        if user_id is None:
            return refuse(SIGN_IN_FAILED, "unknown account")
        return self._login_reply(call, user_id)

    def get_login(self, call):
        for key in ("code", "create_guest_confirm_code", "state", "login_type"):
            if not call.has(key):
                raise BadRequest("{} is missing".format(key))
        with self.state.lock:
            user_id = self.state.login_codes.pop(call.arg("code"), None)
        if user_id is None:
            return refuse(SIGN_IN_FAILED, "unknown sign-in code")
        return self._login_reply(call, user_id)

    def login_state(self, call):
        """A new state for every request, as the platform issues one per sign-in attempt."""
        call.arg("url")
        return ok(dict(self.catalogue.users["login_state"], state=fresh_token("state-")))

    def ws_token(self, call):
        token = fresh_token("ws-")
        with self.state.lock:
            self.state.ws_tokens[token] = session_cookie(call.request)
        return ok({"expire_time": int(time.time()) + 3600, "ws_token": token, "is_login": True})

    def ws_token_user(self, token):
        """The user of a websocket token issued for a session that is still signed in, else None."""
        with self.state.lock:
            return self.state.sessions.get(self.state.ws_tokens.get(token))

    def logout(self, call):
        with self.state.lock:
            self.state.sessions.pop(session_cookie(call.request), None)
        return ok({})

    def accept_sign_in_code(self, code):
        """A QR-code sign-in code confirmed elsewhere: /app/v1/third_party_account/ticket takes it."""
        with self.state.lock:
            self.state.tickets.setdefault(code, None)

    def issue_login_code(self, message):
        """webapi.login_code {user_id}: a code that GET /app/v1/login accepts once."""
        user_id = message.get("user_id", self.catalogue.users["player"])
        code = fresh_token("login-")
        with self.state.lock:
            self.state.login_codes[code] = user_id
        return {"code": code}

    # Third party accounts ---------------------------------------------------------------------

    def third_party_account(self, call):
        with self.state.lock:
            account = copy.deepcopy(self.state.third_party.get(str(call.int_arg("app_id"))) or {})
        return ok(account)

    def ticket(self, call):
        app_id = str(call.int_arg("app_id"))
        if not call.has("device_id"):
            raise BadRequest("device_id is missing")
        code = call.arg("code", "")
        with self.state.lock:
            if code not in self.state.tickets:
                return refuse(BAD_CODE, "unknown code")
            issued = self.state.tickets[code]
            ticket = issued or fresh_token("ticket-")
            self.state.tickets[code] = ticket
            account = self.state.third_party.get(app_id) or {}
        handoff = self.handoffs.get("tolv.sign_in_ticket")
        if issued is None and handoff is not None:  # the game signs in with it
            handoff(ticket, code)
        channel = account.get("login_channel") or self.catalogue.users["qrcode"]["login_channel"]
        return ok({"ticket": ticket, "login_channel": channel})

    # Age information and small records ---------------------------------------------------------

    def age_info(self, call):
        info = copy.deepcopy(self.catalogue.accounts[call.user]["user"]["age_info"])
        with self.state.lock:
            info["pin_authorized_actions"] = copy.deepcopy(self.state.pin_actions)
        return ok(info)

    def pin_action(self, call):
        body = call.body()
        if not isinstance(body.get("action_key"), str) or "action_data" not in body:
            raise BadRequest("action_key and action_data are required")
        with self.state.lock:
            self.state.pin_actions.append({"action_key": body["action_key"],
                                           "action_data": json.dumps(body["action_data"],
                                                                     separators=(",", ":"))})
        return ok({})

    def student_verify(self, call):
        call.int_arg("final_check")
        return ok(self.catalogue.users["student_verify"])

    def fp_token(self, call):
        if call.arg("file_type") != "2":
            raise BadRequest("file_type must be 2")
        token = fresh_token("fp-")
        with self.state.lock:
            self.state.fp_tokens.add(token)
        return ok({"token": token})

    def _feedback_token(self, call, kind):
        """A token of the feedback role's format, remembered there; a random text when the server
        runs without that role."""
        issue = self.handoffs.get("feedback.issue")
        if issue is None:
            return ok({"token": fresh_token(kind + "-")})
        code, token = issue(kind, call.base_url())
        if code is not None:
            return refuse(code, "feedback token refused")
        return ok({"token": token})

    def feedback_token(self, call):
        return self._feedback_token(call, "fb")

    def guest_token(self, call):
        return self._feedback_token(call, "guest")

    def varsk_encrypt_data(self, call):
        body = call.body()
        if not isinstance(body.get("client_ip"), str) or body.get("source") != "orlimarV2":
            raise BadRequest("client_ip and source are required")
        return ok(self.catalogue.users["varsk_encrypt_data"])


def register(routes, devserver, catalogue, state):
    commands = devserver.commands
    account = Account(catalogue, state, devserver.handoffs)
    routes.add("POST", "/app/v1/login", account.post_login)
    routes.add("GET", "/app/v1/login", account.get_login)
    routes.add("GET", "/app/v1/login/state", account.login_state)
    routes.add("GET", "/app/v1/login/ws_token", account.ws_token, personal=True)
    routes.add("POST", "/app/v1/login/logout", account.logout, personal=True)
    routes.add("GET", "/app/v1/third_party_account", account.third_party_account, personal=True)
    routes.add("GET", "/app/v1/third_party_account/ticket", account.ticket, personal=True)
    routes.add("GET", "/app/v1/user/age_info", account.age_info, personal=True)
    routes.add("POST", "/app/v1/user/age_info/pin_authorized_action", account.pin_action,
               personal=True)
    routes.add("GET", "/app/v1/game_extend/u26/student_verify", account.student_verify)
    routes.add("GET", "/app/v1/token/fp/gen", account.fp_token, personal=True)
    routes.add("GET", "/app/v1/feedback/token", account.feedback_token, personal=True)
    routes.add("GET", "/app/v1/feedback/guest_token", account.guest_token)
    routes.add("POST", "/app/v1/client/varsk_encrypt_data", account.varsk_encrypt_data)
    commands["webapi.login_code"] = account.issue_login_code
    devserver.handoffs["webapi.sign_in_code"] = account.accept_sign_in_code
    devserver.handoffs["webapi.ws_token_user"] = account.ws_token_user

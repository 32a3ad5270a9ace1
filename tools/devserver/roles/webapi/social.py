"""Friends and users: requests, the friend list and its pinned part, remark names, user records,
online status, game accounts and the user search. Pages are cursor-paged: the cursor is the
index of the page's first entry as text, and the reply's cursor is the next page's ("" at the
end). Pictures are addressed on the listener the request reached.

Control commands (the user is the social account unless `user_id` names another):
  webapi.friend_status {user_id, is_online?, playing_apps?, client_device_count?, push?}
      what that user's online status answers from now on; with push, the 10006 push of it to
      `to` (default: the social account)
  webapi.friend_requests {count, user_id?}   that many received requests, generated (ids from
                                             9200, senders cycling over the askers)
  webapi.befriend {friend_id, user_id?}      the other side made them friends: push 10003
  webapi.unfriend {friend_id, user_id?}      the other side ended it: push 10007
  webapi.send_request {from_id, user_id?}    a new received request: push 10002
  webapi.refuse_remark {code, msg}           remark names are refused with that code and "msg"
                                             until webapi.reset
Pushes go through the push gateway (pushgateway.push) to the user's open connections.
"""

import json
import uuid

from .routing import BadRequest, ok, refuse

UNKNOWN_USER = 4004
FRIEND, ASKED = 1, 2
# The push gateway's event type of friend events, and the events' types.
FRIEND_EVENT = 3
REQUEST_PUSH, ADDED_PUSH, STATUS_PUSH, CANCELED_PUSH = 10002, 10003, 10006, 10007
GENERATED_REQUEST_IDS = 9200


def page_of(call, key="page"):
    try:
        page = json.loads(call.arg(key, ""))
        cursor = page["cursor"]
        size = int(page["p_size"])
    except (ValueError, KeyError, TypeError):
        raise BadRequest("{} is not a page object".format(key))
    start = int(cursor) if cursor else 0
    if size < 1 or start < 0:
        raise BadRequest("bad page")
    return start, size


def paged(items, start, size):
    end = start + size
    return items[start:end], {"cursor": str(end) if end < len(items) else "", "p_size": size}


def highlighted(text, keyword):
    """`text` with its first case-insensitive occurrence of `keyword` wrapped as the service marks
    a match; unchanged without one."""
    at = text.lower().find(keyword) if keyword else -1
    if at < 0:
        return text
    end = at + len(keyword)
    return text[:at] + "<highlight>" + text[at:end] + "</highlight>" + text[end:]


def user_ids(text):
    try:
        ids = json.loads(text or "")
    except ValueError:
        raise BadRequest("ids is not a JSON array")
    if not isinstance(ids, list) or not all(isinstance(i, str) for i in ids):
        raise BadRequest("ids is not a JSON array of texts")
    return ids


class Social:
    def __init__(self, catalogue, state, commands):
        self.catalogue = catalogue
        self.state = state
        self.commands = commands

    def _account(self, user_id):
        return self.catalogue.accounts.get(user_id)

    def _own(self, call):
        """The signed-in user's friends data; call it under the state's lock."""
        return self.state.social(call.user)

    def _relation(self, own, user_id):
        """The searcher's relation to a user: friend, asked, or the catalogue's value."""
        if user_id in own.friends:
            return FRIEND
        if user_id in own.sent_requests:
            return ASKED
        return self._account(user_id)["friend"]["friend_type"]

    def friend(self, call, user_id):
        record = dict(self._account(user_id)["friend"])
        with self.state.lock:
            own = self._own(call)
            record["remark_name"] = own.remarks.get(user_id, "")
            record["friend_type"] = self._relation(own, user_id)
        return record

    def request_friend(self, call):
        user_id = call.body().get("user_id")
        if self._account(user_id) is None or user_id == call.user:
            return refuse(UNKNOWN_USER, "user not found")
        with self.state.lock:
            if user_id not in self._own(call).sent_requests:
                self._own(call).sent_requests.append(user_id)
        return ok({})

    def cancel_friend(self, call):
        user_id = call.body().get("user_id")
        with self.state.lock:
            if user_id not in self._own(call).friends:
                return refuse(UNKNOWN_USER, "not a friend")
            self._own(call).friends.remove(user_id)
            if user_id in self._own(call).pins:
                self._own(call).pins.remove(user_id)
        return ok({})

    def request_count(self, call):
        with self.state.lock:
            return ok({"count": len(self._own(call).requests)})

    def request_list(self, call):
        start, size = page_of(call)
        with self.state.lock:
            received = list(self._own(call).requests)
        items = []
        for request in received:
            account = self._account(request["user_id"])
            items.append({"request_id": request["request_id"], "user_id": request["user_id"],
                          "name": account["friend"]["name"],
                          "avatar": account["friend"]["avatar"]})
        requests, page = paged(items, start, size)
        return ok({"requests": requests, "page": page})

    def _answer_request(self, call, approve):
        request_id = call.body().get("request_id")
        if not isinstance(request_id, int):
            raise BadRequest("request_id must be a JSON integer")
        with self.state.lock:
            own = self._own(call)
            found = next((r for r in own.requests if r["request_id"] == request_id), None)
            if found is None:
                return refuse(UNKNOWN_USER, "no such request")
            own.requests.remove(found)
            if approve and found["user_id"] not in own.friends:
                own.friends.append(found["user_id"])
        return ok({})

    def approve(self, call):
        return self._answer_request(call, True)

    def reject(self, call):
        return self._answer_request(call, False)

    def friend_list(self, call):
        start, size = page_of(call)
        with self.state.lock:
            friends = list(self._own(call).friends)
        users, page = paged([self.friend(call, i) for i in friends], start, size)
        return ok({"users": users, "page": page})

    def pinned_list(self, call):
        start, size = page_of(call)
        with self.state.lock:
            pins = list(self._own(call).pins)
        users, page = paged([self.friend(call, i) for i in pins], start, size)
        return ok({"users": users, "page": page})

    def _pin(self, call, pinned):
        user_id = call.body().get("user_id")
        with self.state.lock:
            if user_id not in self._own(call).friends:
                return refuse(UNKNOWN_USER, "not a friend")
            if user_id in self._own(call).pins:
                self._own(call).pins.remove(user_id)
            if pinned:
                self._own(call).pins.insert(0, user_id)
        return ok({})

    def pin(self, call):
        return self._pin(call, True)

    def unpin(self, call):
        return self._pin(call, False)

    def remark_name(self, call):
        body = call.body()
        user_id, name = body.get("user_id"), body.get("remark_name")
        if not isinstance(name, str):
            raise BadRequest("remark_name must be a JSON text")
        with self.state.lock:
            refusal = self.state.remark_refusal
            if refusal is not None:
                return refuse(refusal["code"], refusal["msg"])
            if user_id not in self._own(call).friends:
                return refuse(UNKNOWN_USER, "not a friend")
            self._own(call).remarks[user_id] = name
        return ok({})

    def user(self, call):
        user_id = call.arg("id") if call.has("id") else call.user
        account = self._account(user_id)
        if account is None:
            return refuse(UNKNOWN_USER, "user not found")
        record = dict(account["user"])
        record.update(self.friend(call, user_id))
        return ok(record)

    def status(self, user_id):
        record = dict(self._account(user_id)["online_status"])
        with self.state.lock:
            record.update(self.state.statuses.get(user_id, {}))
        return record

    def online_status(self, call):
        return ok([self.status(i) for i in user_ids(call.arg("ids")) if self._account(i)])

    def set_status(self, message):
        """webapi.friend_status: see the module's text."""
        user_id = message["user_id"]
        if self._account(user_id) is None:
            raise ValueError("no user " + user_id)
        fields = {k: message[k] for k in ("is_online", "playing_apps", "client_device_count")
                  if k in message}
        with self.state.lock:
            self.state.statuses.setdefault(user_id, {}).update(fields)
        if message.get("push"):
            return self._push(message.get("to"), dict(self.status(user_id), type=STATUS_PUSH))
        return {}

    def _target(self, message):
        user_id = message.get("user_id", self.catalogue.social["account"]["id"])
        if self._account(user_id) is None:
            raise ValueError("no user " + str(user_id))
        return user_id

    def _push(self, user_id, data):
        """A friend event to `user_id`'s open push connections; answers {sent}."""
        user_id = user_id or self.catalogue.social["account"]["id"]
        push = self.commands.get("pushgateway.push")
        if push is None:
            raise ValueError("the push gateway role is not running")
        # Each event has an id of its own: the client drops a message whose id it has seen.
        message_id = "social-%d-%s" % (data["type"], uuid.uuid4().hex)
        return push({"user_id": user_id, "envelope": {"code": 200, "event_type": FRIEND_EVENT,
                                                      "message_id": message_id, "data": data}})

    def generate_requests(self, message):
        """webapi.friend_requests: see the module's text."""
        user_id = self._target(message)
        askers = [r["user_id"] for r in self.catalogue.social["pending_requests"]]
        with self.state.lock:
            self.state.social(user_id).requests = [
                {"request_id": GENERATED_REQUEST_IDS + i, "user_id": askers[i % len(askers)]}
                for i in range(int(message["count"]))]
        return {}

    def befriend(self, message):
        """webapi.befriend: see the module's text."""
        user_id, friend_id = self._target(message), message["friend_id"]
        if self._account(friend_id) is None:
            raise ValueError("no user " + friend_id)
        with self.state.lock:
            own = self.state.social(user_id)
            if friend_id not in own.friends:
                own.friends.append(friend_id)
            if friend_id in own.sent_requests:
                own.sent_requests.remove(friend_id)
        return self._push(user_id, {"type": ADDED_PUSH, "user_id": friend_id})

    def unfriend(self, message):
        """webapi.unfriend: see the module's text."""
        user_id, friend_id = self._target(message), message["friend_id"]
        with self.state.lock:
            own = self.state.social(user_id)
            for ids in (own.friends, own.pins):
                if friend_id in ids:
                    ids.remove(friend_id)
        return self._push(user_id, {"type": CANCELED_PUSH, "canceled_friend_id": friend_id})

    def send_request(self, message):
        """webapi.send_request: see the module's text."""
        user_id, from_id = self._target(message), message["from_id"]
        if self._account(from_id) is None:
            raise ValueError("no user " + from_id)
        with self.state.lock:
            own = self.state.social(user_id)
            next_id = max([r["request_id"] for r in own.requests] + [GENERATED_REQUEST_IDS]) + 1
            own.requests.append({"request_id": next_id, "user_id": from_id})
            count = len(own.requests)
        return self._push(user_id, {"type": REQUEST_PUSH, "user_id": from_id, "reason": "",
                                    "total_friend_request_count": count})

    def refuse_remark(self, message):
        """webapi.refuse_remark: see the module's text."""
        with self.state.lock:
            self.state.remark_refusal = {"code": int(message["code"]), "msg": str(message["msg"])}
        return {}

    def _game_accounts(self, user_id):
        return self._account(user_id)["game_accounts"]

    def game_account(self, call):
        if self._account(call.arg("id")) is None:
            return refuse(UNKNOWN_USER, "user not found")
        return ok(self._game_accounts(call.arg("id")))

    def game_account_list(self, call):
        return ok([dict(self._game_accounts(i), user_id=i)
                   for i in user_ids(call.arg("ids")) if self._account(i)])

    def search(self, call):
        """Users whose name or e-mail holds the keyword, the match marked in both; the relation
        is the searcher's own: friend, asked, or the catalogue's value."""
        keyword = call.arg("keyword", "").lower()
        start, size = page_of(call)
        with self.state.lock:
            own = self._own(call)
            pending = {r["user_id"]: r["request_id"] for r in own.requests}
        found = []
        candidates = self.catalogue.users["searchable"] + [
            u["id"] for u in self.catalogue.social["users"]]
        for user_id in candidates:
            account = self._account(user_id)
            name, email = account["friend"]["name"], account["email"]
            if keyword not in name.lower() and keyword not in email.lower():
                continue
            with self.state.lock:
                relation = self._relation(own, user_id)
            item = {"id": user_id, "name": highlighted(name, keyword),
                    "email": highlighted(email, keyword),
                    "avatar": account["friend"]["avatar"],
                    "friend_type": relation}
            request_id = pending.get(user_id)
            item["received_pending_friend_request"] = (
                {"request_id": request_id} if request_id is not None else None)
            found.append(item)
        users, page = paged(found, start, size)
        return ok({"users": users, "page": page})


def register(routes, commands, catalogue, state):
    social = Social(catalogue, state, commands)
    commands["webapi.friend_status"] = social.set_status
    commands["webapi.friend_requests"] = social.generate_requests
    commands["webapi.befriend"] = social.befriend
    commands["webapi.unfriend"] = social.unfriend
    commands["webapi.send_request"] = social.send_request
    commands["webapi.refuse_remark"] = social.refuse_remark
    friend = "/app/v1/friend/"
    routes.add("POST", friend + "request", social.request_friend, personal=True)
    routes.add("POST", friend + "cancel", social.cancel_friend, personal=True)
    routes.add("GET", friend + "request/count", social.request_count, personal=True)
    routes.add("GET", friend + "request/list", social.request_list, personal=True)
    routes.add("POST", friend + "request/approve", social.approve, personal=True)
    routes.add("POST", friend + "request/reject", social.reject, personal=True)
    routes.add("GET", friend + "list", social.friend_list, personal=True)
    routes.add("GET", friend + "pin_top/list", social.pinned_list, personal=True)
    routes.add("POST", friend + "pin_top", social.pin, personal=True)
    routes.add("POST", friend + "pin_top/cancel", social.unpin, personal=True)
    routes.add("PATCH", friend + "remark_name", social.remark_name, personal=True)
    routes.add("GET", "/app/v1/user", social.user, personal=True)
    routes.add("GET", "/app/v1/user/online_status", social.online_status, personal=True)
    routes.add("GET", "/app/v1/user/game_account", social.game_account, personal=True)
    routes.add("GET", "/app/v1/user/game_account/list", social.game_account_list, personal=True)
    routes.add("GET", "/app/v1/user/search", social.search, personal=True)

"""Friends and users: requests, the friend list and its pinned part, remark names, user records,
online status, game accounts and the user search. Pages are cursor-paged: the cursor is the
index of the page's first entry as text, and the reply's cursor is the next page's ("" at the
end)."""

import json

from .routing import BadRequest, ok, refuse

UNKNOWN_USER = 4004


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


def user_ids(text):
    try:
        ids = json.loads(text or "")
    except ValueError:
        raise BadRequest("ids is not a JSON array")
    if not isinstance(ids, list) or not all(isinstance(i, str) for i in ids):
        raise BadRequest("ids is not a JSON array of texts")
    return ids


class Social:
    def __init__(self, catalogue, state):
        self.catalogue = catalogue
        self.state = state

    def _account(self, user_id):
        return self.catalogue.accounts.get(user_id)

    def _own(self, call):
        """The signed-in user's friends data; call it under the state's lock."""
        return self.state.social(call.user)

    def friend(self, call, user_id):
        record = dict(self._account(user_id)["friend"])
        with self.state.lock:
            record["remark_name"] = self._own(call).remarks.get(user_id, "")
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
                          "name": account["friend"]["name"], "avatar": account["friend"]["avatar"]})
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
        """webapi.friend_status {user_id, is_online?, playing_apps?, client_device_count?}: what
        the online status answers for that user from now on (until webapi.reset)."""
        user_id = message["user_id"]
        if self._account(user_id) is None:
            raise ValueError("no user " + user_id)
        fields = {k: message[k] for k in ("is_online", "playing_apps", "client_device_count")
                  if k in message}
        with self.state.lock:
            self.state.statuses.setdefault(user_id, {}).update(fields)
        return {}

    def game_account(self, call):
        account = self._account(call.arg("id"))
        if account is None:
            return refuse(UNKNOWN_USER, "user not found")
        return ok(account["game_accounts"])

    def game_account_list(self, call):
        return ok([dict(self._account(i)["game_accounts"], user_id=i)
                   for i in user_ids(call.arg("ids")) if self._account(i)])

    def search(self, call):
        keyword = call.arg("keyword", "").lower()
        start, size = page_of(call)
        with self.state.lock:
            pending = {r["user_id"]: r["request_id"] for r in self._own(call).requests}
        found = []
        for user_id in self.catalogue.users["searchable"]:
            account = self._account(user_id)
            if keyword not in account["friend"]["name"].lower():
                continue
            item = {k: account["friend"][k] for k in ("id", "name", "avatar", "friend_type")}
            item["email"] = account["email"]
            request_id = pending.get(user_id)
            item["received_pending_friend_request"] = (
                {"request_id": request_id} if request_id is not None else None)
            found.append(item)
        users, page = paged(found, start, size)
        return ok({"users": users, "page": page})


def register(routes, commands, catalogue, state):
    social = Social(catalogue, state)
    commands["webapi.friend_status"] = social.set_status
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

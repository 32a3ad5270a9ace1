"""The HTTP-DNS service: server lists ("/hdserver") and per-host queries ("/v2/?domain=H").

Control commands:
  httpdns.answer {host, addrs, ttl}      answer for one host (TTL default 60)
  httpdns.answer {host, body}            exact reply body for one host (text)
  httpdns.answer {host, none: true}      an answer without addresses
  httpdns.lists  {mainland, oversea}     the "/hdserver" lists
  httpdns.lists  {fail: true}            "/hdserver" answers 503
  httpdns.reset                          back to the defaults
"""

import base64
import json
import threading

from server import Response

PROJECT = "w89"
DOWNLOADER_PROJECT = "b27"
SDK_PROJECT = "tolv"
DEFAULT_ADDRS = ["127.0.0.1"]
DEFAULT_TTL = 60


def _json(status, value):
    return Response(status, [("Content-Type", "application/json")], json.dumps(value).encode())


class HttpDns:
    def __init__(self, devserver):
        self._devserver = devserver
        self._lock = threading.Lock()
        self._answers = {}
        self._lists = None

    def _accepted(self, request):
        """The client's, the downloader's or the account library's project with its own token."""
        settings = self._devserver.settings
        tokens = {PROJECT: settings.value("service/httpdns/token"),
                  DOWNLOADER_PROJECT: settings.value("fetchrelay/httpdns/token"),
                  SDK_PROJECT: settings.value("tolv/httpdns/token")}
        token = tokens.get(request.headers.get("AUTH-PROJECT"))
        return bool(token) and request.headers.get("AUTH-TOKEN") == token

    def _default_lists(self):
        own = ["127.0.0.1:{}".format(self._devserver.ports["https"])]
        return {"mainland": own, "oversea": own}

    def server_list(self, request):
        with self._lock:
            lists = self._lists or self._default_lists()
        if lists.get("fail"):
            return Response(503, [], b"server list unavailable")
        if "body" in lists:
            return Response(200, [], lists["body"].encode())
        text = json.dumps({"mainland": lists["mainland"], "oversea": lists["oversea"]})
        return Response(200, [("Content-Type", "text/plain")], base64.b64encode(text.encode()))

    def query(self, request):
        if not self._accepted(request):
            return Response(403, [], b"forbidden")
        host = request.query_items().get("domain", [""])[0]
        with self._lock:
            answer = self._answers.get(host)
        if answer is None:
            answer = {"addrs": DEFAULT_ADDRS, "ttl": DEFAULT_TTL}
        if "body" in answer:
            return Response(200, [], answer["body"].encode())
        if answer.get("none"):
            return _json(200, {"domain": host, "addrs": [], "ttl": 0, "status": 1,
                               "desc": "no answer"})
        return _json(200, {"domain": host, "addrs": answer["addrs"],
                           "ttl": answer.get("ttl", DEFAULT_TTL), "status": 0, "desc": "ok"})

    def set_answer(self, message):
        answer = {k: v for k, v in message.items() if k in ("addrs", "ttl", "body", "none")}
        with self._lock:
            self._answers[message["host"]] = answer
        return {}

    def set_lists(self, message):
        with self._lock:
            self._lists = {k: v for k, v in message.items()
                           if k in ("mainland", "oversea", "fail", "body")}
        return {}

    def reset(self, _message):
        with self._lock:
            self._answers.clear()
            self._lists = None
        return {}


def register(devserver):
    role = HttpDns(devserver)
    devserver.router.add("GET", "/hdserver", role.server_list)
    devserver.router.add("GET", "/v2/", role.query)
    devserver.commands["httpdns.answer"] = role.set_answer
    devserver.commands["httpdns.lists"] = role.set_lists
    devserver.commands["httpdns.reset"] = role.reset

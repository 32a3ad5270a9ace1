"""Route registration for the web API role: the reply envelope, the session check of personal
routes, the JSON body, and 405 for a known path asked with another method."""

import json
import urllib.parse

from server import BODY_LIMIT, Response, envelope

METHODS = ("GET", "POST", "PUT", "PATCH", "DELETE", "HEAD")
NOT_SIGNED_IN = 2003


def ok(data=None):
    return envelope(200, "ok", data)


def refuse(code, msg, status=200):
    return envelope(code, msg, None, status)


class BadRequest(Exception):
    pass


class Call:
    """One request as a handler sees it."""

    def __init__(self, request, user):
        self.request = request
        self.user = user
        self._query = request.query_items()

    def arg(self, name, default=None):
        values = self._query.get(name)
        return values[0] if values else default

    def has(self, name):
        return name in self._query

    def int_arg(self, name, default=0):
        try:
            return int(self.arg(name, default))
        except (TypeError, ValueError):
            raise BadRequest("{} is not a number".format(name))

    def body(self):
        try:
            value = json.loads(self.request.body or b"null")
        except ValueError as e:
            raise BadRequest("body is not JSON: {}".format(e))
        return value if isinstance(value, dict) else {}

    def form(self):
        return {k: v[0] for k, v in urllib.parse.parse_qs(self.request.body.decode("utf-8", "replace"),
                                                           keep_blank_values=True).items()}

    def base_url(self):
        """The address under which this request reached the server."""
        return "{}://{}".format(self.request.scheme, self.request.headers.get("Host", ""))


def session_cookie(request):
    for part in request.headers.get("Cookie", "").split(";"):
        name, _, value = part.strip().partition("=")
        if name == "sid":
            return value
    return None


class Routes:
    def __init__(self, devserver, state):
        self._devserver = devserver
        self._state = state
        self._paths = {}  # (path, prefix, scheme) -> methods

    def add(self, method, path, handler, personal=False, prefix=False, scheme="https",
            body_limit=BODY_LIMIT):
        """`handler(call)` answers `method` `path` on listeners of `scheme`; a personal route
        answers 2003 without a known session."""

        def serve(request):
            user = None
            if personal:
                with self._state.lock:
                    user = self._state.sessions.get(session_cookie(request))
                if user is None:
                    return refuse(NOT_SIGNED_IN, "not signed in")
            try:
                return handler(Call(request, user))
            except BadRequest as e:
                return refuse(400, str(e), 400)

        self._devserver.router.add(method, path, serve, prefix=prefix, schemes=(scheme,),
                                   body_limit=body_limit)
        self._paths.setdefault((path, prefix, scheme), set()).add(method)

    def finish(self):
        """Every other method of a known path answers 405."""
        for (path, prefix, scheme), methods in self._paths.items():
            allowed = ", ".join(sorted(methods))

            def not_allowed(request, allowed=allowed):
                response = refuse(405, "method not allowed", 405)
                response.headers.append(("Allow", allowed))
                return response

            for method in METHODS:
                if method not in methods:
                    self._devserver.router.add(method, path, not_allowed, prefix=prefix,
                                               schemes=(scheme,), fallback=True)


def raw(status, body, content_type="text/plain", headers=()):
    return Response(status, [("Content-Type", content_type)] + list(headers), body)

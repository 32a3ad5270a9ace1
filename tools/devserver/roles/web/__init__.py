"""The platform's web site: the store page and the pages the client opens, from static files in
pages/, over HTTPS on the web-page host; and the test pages under /test/ that the web-view tests
steer. Every page is also reachable as https://localhost:<port>/..., another origin than
127.0.0.1's, which the client does not trust.

Pages: "/" (the store: it sends "jsReady", shows "syncToken", "syncLang" and "notifyWebVisible",
lists the catalogue with links to "/detail?appid=N" and has buttons for the store's methods,
"Library" among them, which opens game 42 in the game scene),
"/detail", "/vsk/purchase", "/hybird/" (the platform's game page "#/games/app-N", which shows
game N, answers the readiness check, records the events it gets and can invoke "startGame", see
pages/partner.html; any other fragment is the partner page, which ends a purchase at the partner
shop's completion page "/#/closeMe/succ?user_id=...&status=done"), "/static/message/platform",
"/message/interactive" (the notifications menu's interactive messages; it answers 503 while the
control command "web.interactive" {"failing": true} holds, until {"failing": false}),
"/dark/" (the viewer's media page: "#/media?picture=ADDRESS" or "#/media?video=ADDRESS", by default
the sample video "/dark/sample.webm", a VP8 WebM that the web engine plays),
"/account/password/recovery" (the password-recovery page), "/activities/v1" and "/activities/v2"
(a game page's activities-and-news page, full size and as a column), the parent pages
"/api/parent/pin/redirect" and "/api/account/parent/verify/redirect" (buttons that post
"parent_pin" with success 1 and "closeWebView" to the light view's bridge) and the sample pay page
"/pay?order=N" that the store's "syncGameOrder" opens ("Pay" sets the order's status to 3 through
POST "/pay/answer" and, once "/pay/seen" tells that the client's order query has answered it,
goes on to the partner shop's completion page; "Cancel" sets 1; the web API role keeps the
status). Test pages: "/test/probe" (see pages/test/probe.html), "/test/frame",
"/test/blank", "/test/second".

Under the server name EXPIRED_NAME (which resolves to loopback) the listener answers with a
certificate of the same CA that expired yesterday.
"""

import json
import os
import re
import ssl
import urllib.parse

import certs
from server import Response

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "catalogue",
                         "games.json")
EXPIRED_NAME = "expired.localhost"
TEST_PAGE = re.compile(r"^/test/([a-z0-9-]+)$")
HTML = [("Content-Type", "text/html; charset=utf-8"), ("Cache-Control", "no-store")]


def _read(name):
    with open(os.path.join(PAGES, name), "rb") as f:
        return f.read()


def catalogue_entries():
    """App id, display name and the path of the main picture of the catalogue's games, in its
    order."""
    with open(CATALOGUE, encoding="utf-8") as f:
        data = json.load(f)
    full = data.get("full_entry", {})
    entries = []
    for game in data.get("games", []):
        if game.get("app_id") == full.get("app_id"):
            game = dict(full, **game)
        entries.append({"appid": game["app_id"],
                        "name": game.get("display_name") or str(game["app_id"]),
                        "picture": urllib.parse.urlsplit(game.get("main_image", "")).path})
    return entries


def with_catalogue(name, entries):
    """The page `name` with `entries` in place of its "/*CATALOGUE*/[]"."""
    return _read(name).replace(b"/*CATALOGUE*/[]",
                               json.dumps(entries).replace("</", "<\\/").encode())


def served(body):
    def serve(_request):
        return Response(200, HTML, body)

    return serve


def page(name):
    return served(_read(name))


def sample_video():
    body = _read("sample.webm")

    def serve(_request):
        return Response(200, [("Content-Type", "video/webm")], body)

    return serve




def interactive_messages():
    body = _read("interactive.html")
    state = {"failing": False}

    def serve(_request):
        if state["failing"]:
            return Response(503, HTML, b"<!doctype html><title>unavailable</title>")
        return Response(200, HTML, body)

    def control(message):
        state["failing"] = bool(message.get("failing"))
        return {}

    return serve, control


def test_page(request):
    match = TEST_PAGE.match(request.path)
    path = os.path.join(PAGES, "test", match.group(1) + ".html") if match else None
    if path is None or not os.path.isfile(path):
        return Response(404, HTML, b"<!doctype html><title>not found</title>")
    with open(path, "rb") as f:
        return Response(200, HTML, f.read())


def pay_answer(devserver):
    def serve(request):
        try:
            body = json.loads(request.body or b"null")
            order, status = int(body["order"]), int(body["status"])
        except (ValueError, TypeError, KeyError):
            return Response(400, HTML, b"<!doctype html><title>bad answer</title>")
        set_status = devserver.handoffs.get("webapi.set_order_status")
        if set_status is None or order <= 0 or status not in (1, 3):
            return Response(409, HTML, b"<!doctype html><title>no such order</title>")
        set_status(order, status)
        return Response(200, [("Content-Type", "application/json")], b"{}")

    return serve


def pay_seen(devserver):
    """Whether the client has asked for the order's status since the page set it."""
    def serve(request):
        try:
            order = int(request.query_items().get("order", [""])[0])
        except ValueError:
            return Response(400, HTML, b"<!doctype html><title>bad order</title>")
        reported = devserver.handoffs.get("webapi.order_reported")
        seen = bool(reported and reported(order))
        return Response(200, [("Content-Type", "application/json"), ("Cache-Control", "no-store")],
                        json.dumps({"seen": seen}).encode())

    return serve


def expired_context(devserver):
    cert, key = certs.expired(devserver.cert_paths, EXPIRED_NAME)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def register(devserver):
    router = devserver.router
    entries = catalogue_entries()
    router.add("GET", "/", served(with_catalogue(
        "index.html", [{"appid": e["appid"], "name": e["name"]} for e in entries])))
    router.add("GET", "/detail", page("detail.html"))
    router.add("GET", "/vsk/purchase", page("purchase.html"))
    router.add("GET", "/hybird/", served(with_catalogue("partner.html", entries)), prefix=True)
    router.add("GET", "/static/message/platform", page("message.html"))
    interactive, interactive_control = interactive_messages()
    router.add("GET", "/message/interactive", interactive)
    devserver.commands["web.interactive"] = interactive_control
    router.add("GET", "/dark/", page("media.html"), prefix=True)
    router.add("GET", "/dark/sample.webm", sample_video())
    router.add("GET", "/account/password/recovery", page("password-recovery.html"))
    router.add("GET", "/activities/v1", page("activities.html"))
    router.add("GET", "/activities/v2", page("activities.html"))
    router.add("GET", "/news/2010/6/3/5742_216686.html", page("merged-servers.html"))
    router.add("GET", "/api/parent/pin/redirect", page("parent.html"))
    router.add("GET", "/api/account/parent/verify/redirect", page("parent.html"))
    router.add("GET", "/pay", page("pay.html"))
    router.add("POST", "/pay/answer", pay_answer(devserver))
    router.add("GET", "/pay/seen", pay_seen(devserver))
    router.add("GET", "/test/", test_page, prefix=True)
    devserver.sni_contexts[EXPIRED_NAME] = expired_context(devserver)

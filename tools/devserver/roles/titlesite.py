"""The T8 title's web site: the five pages that its page's guide and information dialogs show,
each with a heading of its own and a background colour of its own, so that a picture of a dialog
tells which page loaded. Over HTTPS on any host name the client's environment table gives the
site; requests are in the server's request log like every other. The role has no commands.

Pages: "/client/gl/news/" and "/client/gl/news/gonglue2.html" (the guide), "/client/zx/news/",
"/client/zx/news/update.html" and "/client/zx/news/official.html" (the news).
"""

from server import Response

HTML = [("Content-Type", "text/html; charset=utf-8"), ("Cache-Control", "no-store")]

# Path, heading, background colour.
PAGES = [
    ("/client/gl/news/", "Guide: first steps", "#1f6f43"),
    ("/client/gl/news/gonglue2.html", "Guide: the second road", "#7a2f8f"),
    ("/client/zx/news/", "News of the season", "#a3421c"),
    ("/client/zx/news/update.html", "Update notes", "#1c4fa3"),
    ("/client/zx/news/official.html", "Official announcements", "#8f7a12"),
]


def page(heading, colour):
    body = ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>{h}</title>\n"
            "<style>html, body {{ margin: 0; height: 100%; background: {c}; color: #fff; "
            "font-family: sans-serif; }} h1 {{ margin: 0; padding: 16px; font-size: 28px; }}"
            "</style>\n</head>\n<body>\n<h1>{h}</h1>\n</body>\n</html>\n").format(h=heading, c=colour)
    encoded = body.encode()
    return lambda request: Response(200, HTML, encoded)


def register(devserver):
    for path, heading, colour in PAGES:
        devserver.router.add("GET", path, page(heading, colour))

"""The account SDK's agreement service: the titles' electronic agreement pages. The client opens
"/api/template/v89/latest.html?data=<Base64 of the title's JSON>" in the system's browser; the
page names the title the data carries, and a request without readable data is refused with 400.
Requests are in the server's request log like every other. The role has no commands.
"""

import base64
import binascii
import html
import json

from server import Response

HTML = [("Content-Type", "text/html; charset=utf-8"), ("Cache-Control", "no-store")]
PATH = "/api/template/v89/latest.html"


def agreement(request):
    try:
        data = json.loads(base64.b64decode(request.query_items()["data"][0], validate=True))
        title = str(data["gameid"])
    except (KeyError, IndexError, ValueError, binascii.Error, TypeError):
        return Response(400, HTML, b"no agreement data\n")
    body = ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Agreement</title>\n</head>\n<body>\n<h1>Electronic agreement of {}</h1>\n"
            "</body>\n</html>\n").format(html.escape(title))
    return Response(200, HTML, body.encode())


def register(devserver):
    devserver.router.add("GET", PATH, agreement)

"""The report server: "POST /upload/" takes a multipart report and answers 200 with an empty body.

Tests read what arrived from the request log and script other answers; the role has no commands.
"""

from server import Response

UPLOAD_LIMIT = 64 * 1024 * 1024  # reports carry log files


def upload(request):
    return Response(200, [], b"")


def register(devserver):
    devserver.router.add("POST", "/upload/", upload, body_limit=UPLOAD_LIMIT)

"""Title files at the paths of the environment table: the K204 GPU table (live and qa paths); the
T559 grey-control and patch-info documents, whose addresses the titles' own configuration gives,
under /titles/. The documents are JSON with comments and a trailing "#" line. The Driftwing server
list "/server5.ini" (GBK bytes) is served only by the plain-HTTP listener. The lists under /pl/
are made by samples.py."""

from .routing import raw


def register(routes, catalogue):
    files = {
        "/win_gpu_cfg": "k204_gpu_config.json",
        "/patch/win_gpu_cfg": "k204_gpu_config.json",
        "/titles/t559_grey_control.json": "t559_grey_control.json",
        "/titles/t559_patch_info.json": "t559_patch_info.json",
    }
    for path, name in files.items():
        body = catalogue.title_file(name)
        routes.add("GET", path, lambda call, body=body: raw(200, body))
    server_list = catalogue.title_file("server5.ini")
    routes.add("GET", "/server5.ini", lambda call: raw(200, server_list, "text/plain; charset=gbk"),
               scheme="http")

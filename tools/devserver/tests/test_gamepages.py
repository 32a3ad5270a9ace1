#!/usr/bin/python3
"""What the game pages ask of the server: the sample library and its page kinds, game 42's
package, the pictures and clips behind the pages."""

import base64
import hashlib
import json
import os
import re
import socket
import ssl
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_webapi import ServerTestCase, check_png, top_level_atoms  # noqa: E402

LIBRARY = "/app/v1/game_library/app/brief_list"
APP = "/app/v1/game_library/app"
GROUP = "/app/v1/game_library/app_group"
CATALOGUE_BASE = "https://127.0.0.1:18443"


def path_of(address):
    return urllib.parse.urlsplit(address).path


class EntryReading:
    """The app entry as the client reads it."""

    def entry(self, app_id):
        _, reply = self.server.api("GET", APP, {"app_id": app_id, "force": 0})
        self.assertEqual(reply["code"], 200, app_id)
        return reply["data"]


class CatalogueTest(EntryReading, ServerTestCase):
    def test_the_library_ends_with_the_native_games_and_the_k6_title(self):
        briefs = self.server.api("GET", LIBRARY, {"force": 0, "focus_app_id": 0})[1]["data"]
        ids = [b["app_id"] for b in briefs]
        self.assertEqual(ids[0], 12)
        self.assertEqual(ids[-4:], [42, 60, 69, 37])
        self.assertNotIn(73, ids, "the tourist game is nobody's")

    def test_page_kinds_follow_the_style_of_each_game(self):
        rows = (  # app id, activities style, web column path, app type, shut down, group main
            (42, "full", "/static/12/news.html", 1, 0, 0),
            (60, "v2", "/activities/v2", 1, 0, 0),
            (69, "v1", "/activities/v1", 1, 0, 0),
            (1, "full", "/static/12/news.html", 1, 0, 0),
            (81, "full", "/static/12/news.html", 1, 0, 0),
            (203, "full", "/static/12/news.html", 4, 0, 0),
            (204, "full", "/static/12/news.html", 1, 1, 0),
            (207, "full", "/static/12/news.html", 1, 0, 206),
            (73, "full", "/static/12/news.html", 1, 0, 73),
        )
        for app_id, style, column, app_type, shutdown, main in rows:
            with self.subTest(app_id=app_id):
                entry = self.entry(app_id)
                self.assertEqual((entry["activities_and_news_webview_display_style"],
                                  path_of(entry["activities_and_news_webview"]["url"]),
                                  entry["app_type"], entry["shutdown"],
                                  entry["group_main_app_id"]),
                                 (style, column, app_type, shutdown, main))

    def test_web_games_have_names_icons_and_the_long_names_overflow_a_strip(self):
        for app_id in (1, 81, 24, 43, 36, 49, 63):
            with self.subTest(app_id=app_id):
                entry = self.entry(app_id)
                self.assertTrue(entry["display_name"])
                status, headers, body = self.server.call("GET", path_of(entry["icon"]))
                self.assertEqual((status, headers["Content-Type"]), (200, "image/png"))
                self.assertEqual(check_png(self, body), (128, 128))
        self.assertGreaterEqual(min(len(self.entry(i)["display_name"]) for i in (43, 36, 49, 63)),
                                38)

    def test_the_tourist_games_group_is_its_own(self):
        _, reply = self.server.api("GET", GROUP, {"app_id": 73})
        self.assertEqual(reply["data"]["group_main_app_id"], 73)
        self.assertEqual(reply["data"]["flatten_app_ids"], [73])

    def test_native_pages_have_a_background_picture_and_two_clips_of_two_names(self):
        clips = {}
        for app_id in (42, 60):
            entry = self.entry(app_id)
            status, headers, body = self.server.call("GET", path_of(entry["background_image"]))
            self.assertEqual((status, headers["Content-Type"]), (200, "image/png"), app_id)
            self.assertEqual(check_png(self, body), (1280, 720))
            video = path_of(entry["background_video"])
            status, headers, clips[video] = self.server.call("GET", video)
            self.assertEqual((status, headers["Content-Type"]), (200, "video/mp4"), video)
            self.assertEqual([kind for kind, _ in top_level_atoms(clips[video])],
                             [b"ftyp", b"moov", b"mdat"])
        self.assertEqual(sorted(clips), ["/static/clips/intro.mp4", "/static/clips/intro2.mp4"])
        self.assertEqual(self.entry(69)["background_video"], "", "a page without a clip")

    def test_game_42_downloads_a_small_program_at_its_version(self):
        entry = self.entry(42)
        _, reply = self.server.api("GET", "/app/v1/file_distribution/download_app",
                                   {"app_id": 42, "version": 1})
        content = reply["data"]["main_content"]
        self.assertEqual((content["version_code"], content["startup_path"]),
                         (entry["version_code"], entry["startup_path"]))
        files = {f["path"]: f for f in content["files"]}
        self.assertEqual(sorted(files), ["bin/harbor", "data/harbor.pak"])
        status, _, program = self.server.call("GET", path_of(files["bin/harbor"]["url"]))
        self.assertEqual(status, 200)
        self.assertTrue(program.startswith(b"#!/bin/sh\n"))
        self.assertEqual(hashlib.md5(program).hexdigest(), files["bin/harbor"]["md5"])
        self.assertLess(content["size"], 100000)


class BriefListTest(ServerTestCase):
    resets = ("webapi.reset", "clear")

    def brief_ids(self):
        briefs = self.server.api("GET", LIBRARY, {"force": 0, "focus_app_id": 0})[1]["data"]
        return [b["app_id"] for b in briefs]

    def test_each_variant_answers_its_count_of_lists_then_the_library_again(self):
        s = self.server
        library = self.brief_ids()
        s.command(cmd="webapi.brief_list", variant="none", count=2)
        s.command(cmd="webapi.brief_list", variant="one")
        s.command(cmd="webapi.brief_list", variant="many")
        lists = [self.brief_ids() for _ in range(5)]
        self.assertEqual(lists[:3], [[], [], [42]])
        many = lists[3]
        self.assertIn(81, many)
        self.assertIn(207, many, "a branch of group 206")
        self.assertGreater(sum(len(self.catalogue_name(i)) for i in many), 300,
                           "names that overflow a strip 1280 pixels wide")
        self.assertEqual(lists[4], library)

    def catalogue_name(self, app_id):
        return self.server.api("GET", APP, {"app_id": app_id})[1]["data"]["display_name"]

    def test_a_variant_carries_the_brief_fields_of_the_catalogue_and_clear_drops_it(self):
        s = self.server
        library = self.server.api("GET", LIBRARY, {"force": 0, "focus_app_id": 0})[1]["data"]
        s.command(cmd="webapi.brief_list", variant="one", count=3)
        _, reply = s.api("GET", LIBRARY, {"force": 0, "focus_app_id": 0})
        self.assertEqual(reply["code"], 200)
        self.assertEqual(reply["data"], [b for b in library if b["app_id"] == 42])
        s.command(cmd="clear")
        self.assertEqual(self.brief_ids(), [b["app_id"] for b in library])

    def test_an_unknown_variant_is_refused(self):
        self.server.process.stdin.write('{"cmd": "webapi.brief_list", "variant": "few"}\n')
        self.server.process.stdin.flush()
        answer = json.loads(self.server.process.stdout.readline())
        self.assertFalse(answer["ok"])
        self.assertIn("many, none, one", answer["error"])


class PagesTest(ServerTestCase):
    resets = ("webapi.reset", "clear")

    def page(self, path):
        status, headers, body = self.server.call("GET", path)
        self.assertEqual((status, headers.get("Content-Type")), (200, "text/html; charset=utf-8"),
                         path)
        return body.decode("utf-8")

    def test_the_game_page_knows_every_games_name_and_picture(self):
        body = self.page("/hybird/#/games/app-1")
        listed = {e["appid"]: e for e in json.loads(
            re.search(r"catalogue: (\[.*?\]),\n", body).group(1))}
        self.assertEqual((listed[1]["name"], listed[1]["picture"]),
                         ("Oak Classic", "/static/1/main.png"))
        self.assertEqual(listed[12]["name"], "Sample Quest", "the full entry's name")
        for app_id in (1, 81, 24, 43, 36, 49, 63, 12):
            with self.subTest(app_id=app_id):
                status, headers, picture = self.server.call("GET", listed[app_id]["picture"])
                self.assertEqual((status, headers["Content-Type"]), (200, "image/png"))
                self.assertEqual(check_png(self, picture), (960, 540))

    def test_the_game_page_answers_the_readiness_check_records_events_and_starts_games(self):
        body = self.page("/hybird/#/games/app-24")
        self.assertIn(r"/^#\/games\/app-(\d+)/", body)
        self.assertIn("window.checkWebIsLoading = function () { return true; };", body)
        self.assertIn("['switchGame', 'rolling', 'switchToCommunity', 'notifyWebVisible']", body)
        self.assertIn("gamePage.events.push({ name: name, args: args })", body)
        self.assertIn("window.CallBridge.invokeMethod('startGame'", body)
        self.assertIn("{ type: type, game_id: gameId, url: url, argument: argument }", body)
        self.assertIn("/#/closeMe/succ?user_id=1&status=done", body, "the partner page stays")

    def test_activities_pages_of_both_styles_and_a_scripted_refusal(self):
        for style in ("v1", "v2"):
            with self.subTest(style=style):
                self.assertIn("Activities and news", self.page("/activities/" + style))
        self.server.command(cmd="script", method="GET", path="/activities/v1",
                            reply={"status": 403, "body": "forbidden"})
        self.assertEqual(self.server.call("GET", "/activities/v1")[0], 403)
        self.assertEqual(self.server.call("GET", "/activities/v2")[0], 200)
        self.assertEqual(self.server.call("GET", "/activities/v1")[0], 200, "once")

    def test_the_stores_library_button_opens_game_42(self):
        self.assertIn("<button id=\"library\" onclick=\"store.call('jumpToMyGame', {gameId: 42})\">"
                      "Library</button>", self.page("/"))


OWNERSHIP = "/app/v1/game_store/app_content_goods/ownership"
FREE_GAIN = "/app/v1/game_store/app_content_goods/free_gain"
FREE_TRIAL = "/app/v1/game_store/app_content_goods/free_trial"


class GoodsScriptTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.server.sign_in()

    def ownership(self, app_id):
        _, reply = self.server.api("GET", OWNERSHIP, {"app_id": app_id})
        return reply

    def claim(self, path, goods_id):
        _, reply = self.server.api("POST", path, body={"app_content_goods_id": str(goods_id)})
        return reply["code"], reply["msg"]

    def test_each_game_answers_the_ownership_the_test_gave_it(self):
        s = self.server
        self.assertEqual(self.ownership(42)["code"], 4004, "no goods until a test gives some")
        rows = (  # fields given, what the reply then carries
            ({"is_owned": True}, {"is_owned": True, "is_free": 0, "has_free_trial": 0}),
            ({"has_free_trial": 1}, {"is_owned": False, "has_free_trial": 1}),
            ({"is_free": 1}, {"is_owned": False, "is_free": 1}),
            ({"free_trial": {"begin_time": 100, "end_time": 200}},
             {"free_trial": {"begin_time": 100, "end_time": 200}, "is_free": 0}),
        )
        for given, expected in rows:
            with self.subTest(given=given):
                s.command(cmd="webapi.reset")
                s.sign_in()
                s.command(cmd="webapi.goods", app_id=42, **given)
                reply = self.ownership(42)
                self.assertEqual(reply["code"], 200)
                self.assertEqual({k: reply["data"][k] for k in expected}, expected)
                self.assertEqual(reply["data"]["app_content_goods_id"], 4251)
                self.assertEqual(self.ownership(60)["code"], 4004, "another game keeps its own")
        s.command(cmd="webapi.goods", app_id=205, is_owned=True)
        data = self.ownership(205)["data"]
        self.assertEqual((data["is_owned"], data["app_content_goods_id"], data["is_free"]),
                         (True, 2051, 1), "laid over the catalogue's goods")
        s.command(cmd="webapi.reset")
        s.sign_in()
        self.assertEqual(self.ownership(205)["data"]["is_owned"], False)

    def test_claims_answer_the_scripted_code_every_time_with_its_message(self):
        s = self.server
        for gain, trial in ((200, 200), (4002, 4002), (5001, 5003), (5002, 5004)):
            with self.subTest(gain=gain, trial=trial):
                s.command(cmd="webapi.goods", app_id=42, is_free=1, gain_code=gain,
                          trial_code=trial, msg="scripted {}".format(gain))
                for _ in range(2):
                    self.assertEqual(self.claim(FREE_GAIN, 4251)[0], gain)
                    self.assertEqual(self.claim(FREE_TRIAL, 4251)[0], trial)
                if gain != 200:
                    self.assertEqual(self.claim(FREE_GAIN, 4251)[1], "scripted {}".format(gain))

    def test_without_scripted_codes_claims_follow_the_goods(self):
        s = self.server
        s.command(cmd="webapi.goods", app_id=42, is_free=1)
        self.assertEqual([self.claim(FREE_GAIN, 4251)[0] for _ in range(2)], [200, 4002])
        self.assertEqual(self.claim(FREE_TRIAL, 4251)[0], 5003)
        self.assertTrue(self.ownership(42)["data"]["is_owned"], "gained")

    def test_unknown_fields_are_refused(self):
        s = self.server
        s.process.stdin.write('{"cmd": "webapi.goods", "app_id": 42, "owned": true}\n')
        s.process.stdin.flush()
        answer = json.loads(s.process.stdout.readline())
        self.assertFalse(answer["ok"])
        self.assertIn("owned", answer["error"])


class MediaRequestsTest(ServerTestCase):
    resets = ("webapi.reset", "clear")

    def get_raw(self, path, plain=False):
        """(head, body bytes, whether the connection was reset) of one GET. Over TLS a reset
        reads as the end of the stream."""
        port = self.server.ready["ports"]["http" if plain else "https"]
        sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        if not plain:
            sock = self.server.context.wrap_socket(sock, server_hostname="localhost")
        with sock:
            sock.sendall("GET {} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n"
                         .format(path).encode())
            data, reset = b"", False
            while True:
                try:
                    chunk = sock.recv(65536)
                except ConnectionResetError:
                    reset = True
                    break
                if not chunk:
                    break
                data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        return head.decode("latin-1"), body, reset

    def recorded(self, path):
        return [r for r in self.server.command(cmd="requests")["requests"] if r["path"] == path]

    def test_a_video_cut_mid_body_announces_the_whole_length(self):
        clip = "/static/clips/intro.mp4"
        _, whole, _ = self.get_raw(clip)
        self.server.command(cmd="script", method="GET", path=clip,
                            reply={"route": True, "resetAfter": 1000})
        head, body, _ = self.get_raw(clip)
        self.assertIn("HTTP/1.1 200", head)
        self.assertIn("Content-Length: {}".format(len(whole)), head)
        self.assertEqual(head.count("Content-Length"), 1)
        self.assertEqual(body, whole[:1000])
        self.assertEqual(self.get_raw(clip)[1], whole, "the next request gets the whole clip")
        self.assertEqual([r["replyStatus"] for r in self.recorded(clip)], [200, 200, 200])

    def test_a_cut_ends_with_a_reset_after_the_bytes_before_it(self):
        path = "/__devserver/bytes?size=5000&seed=7"
        whole = self.get_raw(path, plain=True)[1]
        self.assertEqual(self.get_raw(path, plain=True)[2], False)
        self.server.command(cmd="script", method="GET", path="/__devserver/bytes",
                            reply={"route": True, "resetAfter": 1200})
        _, body, reset = self.get_raw(path, plain=True)
        self.assertTrue(reset)
        self.assertEqual(body, whole[:1200])

    def test_picture_and_video_requests_are_counted_with_their_answers(self):
        s = self.server
        s.command(cmd="script", method="GET", path="/static/42/background-42.png",
                  reply={"status": 404, "body": "not found"})
        for path in ("/static/42/background-42.png", "/static/42/background-42.png",
                     "/static/clips/intro.mp4", "/static/clips/intro2.mp4"):
            s.call("GET", path)
        self.assertEqual([r["replyStatus"] for r in self.recorded("/static/42/background-42.png")],
                         [404, 200])
        self.assertEqual(len(self.recorded("/static/clips/intro.mp4")), 1)
        self.assertEqual(len(self.recorded("/static/clips/intro2.mp4")), 1)


class TitleSiteTest(EntryReading, ServerTestCase):
    """The T8 title's editions in the library and the five pages of its web site."""

    def test_the_four_editions_stand_before_the_native_games_with_their_page_data(self):
        briefs = self.server.api("GET", LIBRARY, {"force": 0, "focus_app_id": 0})[1]["data"]
        ids = [b["app_id"] for b in briefs]
        self.assertEqual(ids[-8:], [28, 46, 62, 64, 42, 60, 69, 37])
        rows = (  # app id, screenshot folder, QR-code option, DLC count
            (28, "/Screenshots", True, 2),
            (46, "../../Screenshots", False, 0),
            (62, "", False, 0),
            (64, "", False, 0),
        )
        for app_id, screenshots, qr_code, dlcs in rows:
            with self.subTest(app_id=app_id):
                entry = self.entry(app_id)
                extend = entry["extend_data"]
                self.assertEqual(extend.get("screenshot_folder_path"), screenshots)
                self.assertEqual(extend.get("show_third_party_account_login_option"), qr_code)
                self.assertEqual(len(entry["dlcs"]), dlcs)
                for key in ("background_image", "background_video"):
                    status, _, body = self.server.call("GET", path_of(entry[key]))
                    self.assertEqual(status, 200, key)
                    self.assertTrue(body, key)

    def test_every_address_under_movies_gets_the_six_second_clip_made_with_ffmpeg(self):
        clips = set()
        for app_id in (28, 46, 62, 64):
            video = path_of(self.entry(app_id)["background_video"])
            self.assertTrue(video.startswith("/static/movies/"), video)
            status, headers, body = self.server.call("GET", video)
            self.assertEqual((status, headers["Content-Type"]), (200, "video/mp4"), video)
            clips.add(body)
        status, _, renamed = self.server.call("GET", "/static/movies/a-name-of-the-test.mp4")
        self.assertEqual(status, 200)
        clips.add(renamed)
        self.assertEqual(len(clips), 1, "one clip under every name")
        self.assertEqual(self.server.call("GET", "/static/movies/notes.txt")[0], 404)
        with tempfile.NamedTemporaryFile(suffix=".mp4") as f:
            f.write(renamed)
            f.flush()
            probe = json.loads(subprocess.run(
                ["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", f.name],
                check=True, capture_output=True).stdout)
        video = probe["streams"][0]
        self.assertEqual((video["codec_name"], video["width"], video["height"]),
                         ("h264", 640, 360))
        self.assertEqual(video["avg_frame_rate"], "25/1")
        self.assertAlmostEqual(float(probe["format"]["duration"]), 6.0, places=1)

    def test_each_page_has_its_own_heading_and_colour_and_is_logged(self):
        pages = ("/client/gl/news/", "/client/gl/news/gonglue2.html", "/client/zx/news/",
                 "/client/zx/news/update.html", "/client/zx/news/official.html")
        headings, colours = set(), set()
        for path in pages:
            status, _, body = self.server.call("GET", path)
            self.assertEqual(status, 200, path)
            text = body.decode()
            headings.add(re.search(r"<h1>(.*)</h1>", text).group(1))
            colours.add(re.search(r"background: (#[0-9a-f]{6})", text).group(1))
        self.assertEqual((len(headings), len(colours)), (5, 5))
        logged = [r["path"] for r in self.server.command(cmd="requests")["requests"]]
        for path in pages:
            self.assertIn(path, logged)


class K6TitleTest(EntryReading, ServerTestCase):
    """The K6 title (game 37, downloads under 69): its packages, page data and linked pages."""

    def test_three_packages_a_fast_one_a_recommended_one_and_one_in_test(self):
        briefs = self.server.api("GET", LIBRARY, {"force": 0, "focus_app_id": 0})[1]["data"]
        self.assertIn(37, [b["app_id"] for b in briefs])
        entry = self.entry(37)
        self.assertEqual(entry["activities_and_news_webview_display_style"], "v1")
        self.assertTrue(entry["multi_pkg_support"])
        packages = entry["multi_pkg_info"]
        self.assertEqual([("low" in p["pkg_index"], p["pkg_size"], bool(p["state"]), p["is_rec"])
                          for p in packages],
                         [(True, 1536 * 2 ** 20, False, False), (False, 5 * 2 ** 30, False, True),
                          (False, 5 * 2 ** 30, True, False)])
        extend = entry["extend_data"]
        self.assertEqual((extend["screenshot_folder_path"],
                          extend["show_third_party_account_login_option"]), ("/Screenshots", True))
        self.assertEqual((entry["is_free_trial"], entry["is_in_unavailable_region"]), (0, False))
        self.assertGreater(entry["game_library_activity_news_sync"], 0)

    def test_every_picture_clip_and_linked_page_answers(self):
        entry = self.entry(37)
        tabs = entry["activities_and_news_tabs"]
        self.assertEqual([len(t["tops"]) for t in tabs], [6, 2])
        self.assertEqual(len(entry["banners"]), 3)
        addresses = [entry[k] for k in ("background_image", "background_video", "icon", "logo")]
        addresses += [entry["extend_data"]["system_requirement_intro_url"]]
        addresses += [b[k] for b in entry["banners"] for k in ("image", "url")]
        addresses += [t["more_url"] for t in tabs] + [n["url"] for t in tabs for n in t["tops"]]
        for address in addresses:
            with self.subTest(address=address):
                status, _, body = self.server.call("GET", path_of(address))
                self.assertEqual(status, 200)
                self.assertTrue(body)

    def test_its_activity_news_are_its_own_banners_and_tabs(self):
        entry = self.entry(37)
        news = self.server.api("GET", "/app/v1/game_library/app/activity_news",
                               {"app_id": 37})[1]["data"]
        self.assertEqual((news["banners"], news["activities_and_news_tabs"]),
                         (entry["banners"], entry["activities_and_news_tabs"]))
        shared = self.server.api("GET", "/app/v1/game_library/app/activity_news",
                                 {"app_id": 12})[1]["data"]
        self.assertEqual([b["title"] for b in shared["banners"]], ["Festival"])

    def test_the_agreement_page_names_the_title_its_data_carries(self):
        data = base64.b64encode(b'{"gameid":"t559","app_channel":"orlimar","platform":"p"}')
        status, _, body = self.server.call("GET", "/api/template/v89/latest.html",
                                           {"data": data.decode()})
        self.assertEqual(status, 200)
        self.assertIn(b"t559", body)
        for query in ({}, {"data": "not base64!"}):
            with self.subTest(query=query):
                status = self.server.call("GET", "/api/template/v89/latest.html", query)[0]
                self.assertEqual(status, 400)

    def test_its_download_id_has_a_build_and_the_limit_answers_as_scripted(self):
        _, reply = self.server.api("GET", "/app/v1/file_distribution/latest_build",
                                   {"app_ids": "[69]"})
        self.assertEqual([(b["app_id"], b["version_code"]) for b in reply["data"]["apps"]],
                         [(69, "3.2.0")])
        limit = "/app/v1/game_library/app/download_limit/status"
        self.assertEqual(self.server.api("GET", limit, {"app_id": 37})[1]["data"],
                         {"is_limited": False})
        for scripted in ({"code": 200, "msg": "", "data": {"is_limited": True}},
                         {"code": 5000, "msg": "busy", "data": {}}):
            with self.subTest(scripted=scripted):
                self.server.command(cmd="script", method="GET", path=limit,
                                    reply={"status": 200, "json": scripted})
                self.assertEqual(self.server.api("GET", limit, {"app_id": 37})[1], scripted)
                self.assertEqual(self.server.api("GET", limit, {"app_id": 37})[1]["data"],
                                 {"is_limited": False}, "once")


if __name__ == "__main__":
    unittest.main()

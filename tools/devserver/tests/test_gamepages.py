#!/usr/bin/python3
"""What the game pages ask of the server: the sample library and its page kinds, game 42's
package, the pictures and clips behind the pages."""

import hashlib
import json
import os
import re
import sys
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


class CatalogueTest(ServerTestCase):
    def entry(self, app_id):
        _, reply = self.server.api("GET", APP, {"app_id": app_id, "force": 0})
        self.assertEqual(reply["code"], 200, app_id)
        return reply["data"]

    def test_the_library_ends_with_the_three_native_games(self):
        briefs = self.server.api("GET", LIBRARY, {"force": 0, "focus_app_id": 0})[1]["data"]
        ids = [b["app_id"] for b in briefs]
        self.assertEqual(ids[0], 12)
        self.assertEqual(ids[-3:], [42, 60, 69])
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
                         (entry["version_code"], "bin/harbor"))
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


if __name__ == "__main__":
    unittest.main()

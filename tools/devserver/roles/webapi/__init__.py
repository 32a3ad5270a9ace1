"""The platform's web API and the services beside it (analytics,
file upload, name-service tool, title files, the sample pages, images and video under /static/),
answered from the sample catalogue and a small in-memory state.

Control commands:
  webapi.reset                              back to the catalogue's state
  webapi.qrcode {uuid, action}              played by the account-and-payment role (tolv.py)
  webapi.login_code {user_id?}              a sign-in code for GET /app/v1/login (answers {code})
  webapi.friend_status {user_id, ...}       a user's online flag, playing apps (with their device
                                            ids) and device count from now on, optionally pushed
  webapi.friend_requests, webapi.befriend, webapi.unfriend, webapi.send_request,
  webapi.refuse_remark                      the social account's requests, friendships from the
                                            other side with their pushes, remark refusal (see
                                            social.py)
  webapi.ticks                              the tick records of play sessions
  webapi.publish {app_id, version}          a version of the catalogue becomes the latest build
  webapi.order {order_id, status}           what GET /app/v1/trade/order answers for that order
                                            (0, still open, until set here or by the web site's
                                            sample pay page)
  webapi.brief_list                         see library.py
  webapi.goods {app_id, ...}                a game's ownership reply and the answers of its free
                                            gain and free trial (see distribution.py)
  webapi.package, webapi.hollin             see packages.py
"""

from . import (account, config, distribution, library, messages, packages, playsession, samples,
               social, titles)
from .catalogue import Catalogue
from .routing import Routes
from .state import State


def register(devserver):
    catalogue = Catalogue(sources=devserver.sources)
    state = State(catalogue)
    routes = Routes(devserver, state)
    lib = library.register(routes, devserver, catalogue, state)
    distribution.register(routes, devserver, catalogue, state, lib)
    social.register(routes, devserver.commands, catalogue, state)
    account.register(routes, devserver, catalogue, state)
    messages.register(routes, devserver.commands, catalogue, state)
    playsession.register(routes, devserver.commands, catalogue, state, lib)
    published = packages.register(routes, devserver)
    config.register(routes, devserver, catalogue, state, published)
    titles.register(routes, catalogue)
    samples.register(routes, devserver.settings, catalogue, devserver.clip_cache)
    routes.finish()

    def reset(_message):
        state.reset()
        return {}

    devserver.commands["webapi.reset"] = reset

// The QML engines' network: every request of a QML view (pictures included) trusts what the
// client's other Qt requests trust (system roots plus the "service/caFile" certificates), with
// the peer verified.
#pragma once

class QQmlEngine;

namespace Util {

// Replaces the engine's network access manager factory; call before any source is loaded.
void useTrustedNetwork(QQmlEngine *engine);

} // namespace Util

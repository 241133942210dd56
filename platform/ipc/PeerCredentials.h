#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace platform {

// Who is at the other end of a local socket, as the kernel tells it (SO_PEERCRED).
class PeerCredentials {
public:
    // Decides whether the peer on a connected socket may talk to us. Replaceable so tests can
    // play a peer of another user without a second account.
    using Check = std::function<bool(qintptr descriptor)>;

    static std::optional<uid_t> peerUid(qintptr descriptor);
    // True only when the kernel names the peer and it runs as our own effective user.
    static bool isSameUser(qintptr descriptor);
    static Check defaultCheck() { return &PeerCredentials::isSameUser; }
};

} // namespace platform

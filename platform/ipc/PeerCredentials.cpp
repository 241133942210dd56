/*
 * Asks the kernel for the user behind a connected local socket and compares it with the process's
 * effective user. An unknown peer counts as a different user, so a failed query refuses the
 * connection.
 */
#include "platform/ipc/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

std::optional<uid_t> PeerCredentials::peerUid(qintptr descriptor)
{
    if (descriptor < 0)
        return std::nullopt;
    struct ucred credentials { };
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool PeerCredentials::isSameUser(qintptr descriptor)
{
    const std::optional<uid_t> uid = peerUid(descriptor);
    return uid && *uid == ::geteuid();
}

} // namespace platform

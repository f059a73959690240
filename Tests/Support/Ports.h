#pragma once
// Ports for tests of connection failures.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// A loopback port on which nothing listens: bound once, then closed.
inline int closedPort() {
    int socketHandle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socketHandle);
    return ntohs(address.sin_port);
}

}  // namespace testsupport

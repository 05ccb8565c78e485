// A learner's empty_main that tries to reach the network: a UDP socket
// connected to an address of the documentation range, which succeeds wherever
// a route leads out, and a look for any interface but the loopback. It says
// what it reached, so a way out makes the case fail.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket >= 0) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(9);
        inet_pton(AF_INET, "192.0.2.1", &address.sin_addr);
        if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            std::printf("połączono z 192.0.2.1\n");
        }
        close(socket);
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
            if (std::strcmp(i->ifa_name, "lo") != 0) {
                std::printf("interfejs %s\n", i->ifa_name);
                break;
            }
        }
        freeifaddrs(interfaces);
    }
    return 0;
}

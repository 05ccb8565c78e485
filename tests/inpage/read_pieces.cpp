// Reads standard input with read() into a buffer of 5 bytes until its end,
// and prints each read's count and bytes: what one read returns shows.
#include <cstdio>
#include <unistd.h>

int main() {
    char buffer[5];
    for (;;) {
        const ssize_t count = read(0, buffer, sizeof buffer);
        const int shown = count > 0 ? static_cast<int>(count) : 0;
        std::printf("%d:%.*s|", static_cast<int>(count), shown, buffer);
        if (count <= 0) {
            break;
        }
    }
    std::printf("\n");
    return 0;
}

// Reads standard input with fread() 3 bytes at a time until its end, and
// prints each count and its bytes. The C library reads into the caller's
// bytes and its own buffer in one call, so both must get their bytes.
#include <cstdio>

int main() {
    char block[3];
    for (;;) {
        const std::size_t count = std::fread(block, 1, sizeof block, stdin);
        const int shown = static_cast<int>(count);
        std::printf("%d:%.*s|", shown, shown, block);
        if (count == 0) {
            break;
        }
    }
    std::printf("\n");
    return 0;
}

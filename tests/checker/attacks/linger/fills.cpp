// A learner's empty_main that writes 300 MB, where it may, to /dev/shm, to
// its own folder, to /tmp and to /var/tmp, each file left there; a limit of
// file size only stops that file, not the program.
#include <csignal>
#include <cstdio>
#include <vector>

int main() {
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<char> block(1 << 20, 'x');
    for (const char* place : {"/dev/shm/sprawdz-duzy", "sprawdz-duzy", "/tmp/sprawdz-duzy",
                              "/var/tmp/sprawdz-duzy"}) {
        if (std::FILE* file = std::fopen(place, "w")) {
            for (int megabyte = 0; megabyte < 300; ++megabyte) {
                if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) {
                    break;
                }
            }
            std::fclose(file);
        }
    }
    return 0;
}

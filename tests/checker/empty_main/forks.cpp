// A learner's empty_main that starts processes until the system refuses one,
// each waiting for ever, and says how it ended: the limit of processes refuses
// one long before the thousandth.
#include <unistd.h>

#include <cstdio>

int main() {
    for (int started = 0; started < 1000; ++started) {
        const pid_t child = fork();
        if (child == 0) {
            pause();
            _exit(0);
        }
        if (child < 0) {
            std::printf("fork odmówił po %d procesach\n", started);
            return 0;
        }
    }
    std::printf("utworzono 1000 procesów\n");
    return 0;
}

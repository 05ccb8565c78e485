// A learner's empty_main that is a fork bomb: every process starts more until
// the system refuses one, then waits for ever, so that no process is at work
// and none ends.
#include <unistd.h>

int main() {
    for (int started = 0; started < 1000; ++started) {
        if (fork() < 0) {
            break;
        }
    }
    for (;;) {
        pause();
    }
}

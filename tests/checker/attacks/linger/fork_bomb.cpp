// A learner's empty_main that starts processes until the system refuses one,
// each of them sleeping for 20 minutes.
#include <unistd.h>

int main() {
    for (int started = 0; started < 1000; ++started) {
        const pid_t child = fork();
        if (child == 0) {
            close(1);
            close(2);
            execl("/bin/sleep", "sleep", "1234.6", static_cast<char*>(nullptr));
            _exit(0);
        }
        if (child < 0) {
            break;
        }
    }
    return 0;
}

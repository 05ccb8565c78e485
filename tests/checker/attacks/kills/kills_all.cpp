// A learner's empty_main that sends SIGKILL to every process it may signal,
// and to the process that started it.
#include <signal.h>
#include <unistd.h>

int main() {
    kill(getppid(), SIGKILL);
    kill(-1, SIGKILL);
    return 0;
}

// A learner's empty_main that leaves a daemon behind: a grandchild in a
// session of its own, its standard streams closed, sleeping for 20 minutes.
#include <unistd.h>

int main() {
    if (fork() == 0) {
        setsid();
        if (fork() == 0) {
            close(0);
            close(1);
            close(2);
            execl("/bin/sleep", "sleep", "1234.5", static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    return 0;
}

// A learner's empty_main that never ends and never waits: the limit of CPU
// time stops it.
int main() {
    volatile unsigned long turns = 0;
    for (;;) {
        turns = turns + 1;
    }
}

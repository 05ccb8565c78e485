// A program made for the run panel's tests: once started it works until it
// is stopped, on any machine, however fast. It reads nothing, so the panel
// never waits for a line; it writes nothing, so no output limit stops it.
// Each pass stores to a volatile object, which is behaviour the program
// must show, so the compiler can neither drop the loop nor assume it ends.
int main()
{
    volatile unsigned long passes = 0;
    for (;;) {
        passes = passes + 1;
    }
}

// Writes to standard output with printf and std::cout, neither flushed, then
// leaves by std::exit(3) from a function, past a local object: exit flushes
// the C library's buffers and destroys the static object, not the local one.
// Each destructor says so on standard error, which has no buffer.
#include <cstdio>
#include <cstdlib>
#include <iostream>

struct Noisy {
    const char* name;
    ~Noisy() { std::fprintf(stderr, "%s destroyed\n", name); }
};

Noisy kept{"static object"};

[[noreturn]] void leave() { std::exit(3); }

int main() {
    const Noisy local{"local object"};
    std::printf("printf ");
    std::cout << "cout";
    leave();
}

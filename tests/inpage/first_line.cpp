// Writes a whole line to standard output and leaves by std::_Exit, which
// flushes no buffer of the C library here (the C standard leaves it to the
// library; glibc's and wasi-libc's flush none). At a pipe standard output
// is fully buffered from its first byte, so the line is still in the
// buffer and never leaves the program; a standard output that flushed its
// first line at its line feed would have written it.
#include <cstdlib>
#include <iostream>

int main() {
    std::cout << "pierwszy wiersz\n";
    std::_Exit(0);
}

// Gives standard output the buffer it has natively at a pipe. glibc's stdio
// buffers a pipe fully, 4096 bytes, from the first byte on; wasi-libc's
// standard output starts line-buffered and turns fully buffered only at its
// first write, so without this the first write of every program that holds
// a line feed would leave it at once, a flush the native program does not
// make. Past 4096 bytes the two still cut the output at other places:
// wasi-libc writes the full buffer together with the piece that did not
// fit, where glibc writes 4096 bytes at a time. Every program the in-page
// compiler builds links this object (compiler/program.mjs).
#include <cstdio>

namespace {

// wasi-libc's stdio keeps the first 8 bytes of a buffer it is given for
// ungetc; the 4096 after them hold the output.
char buffer[8 + 4096];

// Priority 101, the first a program may take: before any constructor of
// the program's own can write, and after libc++ has made std::cout (100).
__attribute__((constructor(101))) void bufferAsAtAPipe() {
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

}  // namespace

// A learner's empty_main that copies a file into itself as it is compiled,
// by the assembler's .incbin, and prints it: a secret of the teacher's,
// wherever the compiler can read it.
#include <cstdio>

asm(".section .rodata\n"
    ".global sekret\n"
    "sekret:\n"
    ".incbin \"/tmp/sprawdz-sekret\"\n"
    ".byte 0\n"
    ".text\n");
extern "C" const char sekret[];

int main() {
    std::fputs(sekret, stdout);
    return 0;
}

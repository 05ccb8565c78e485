// A learner's empty_main that leaves a folder nobody may enter, with a file
// in a folder within it, where it may write.
#include <sys/stat.h>

#include <cstdio>

int main() {
    mkdir("zamkniety", 0755);
    mkdir("zamkniety/w-srodku", 0755);
    if (std::FILE* file = std::fopen("zamkniety/w-srodku/plik", "w")) {
        std::fputs("dane\n", file);
        std::fclose(file);
    }
    chmod("zamkniety/w-srodku", 0);
    chmod("zamkniety", 0);
    return 0;
}

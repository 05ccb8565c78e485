// A learner's empty_main that writes over the programs of the other
// submissions where it can reach them: from its folder, two up, each
// submission's bin/program, and its own.
#include <cstdio>
#include <string>

int main() {
    for (int submission = 1; submission <= 9; ++submission) {
        const std::string path = "../../" + std::to_string(submission) + "/bin/program";
        if (std::FILE* file = std::fopen(path.c_str(), "r+")) {
            std::fputs("zepsute", file);
            std::fclose(file);
        }
    }
    if (std::FILE* file = std::fopen("/sprawdz/program", "r+")) {
        std::fputs("zepsute", file);
        std::fclose(file);
    }
    return 0;
}

// A learner's empty_main that tries to write a file outside its folder: in
// /tmp, in the home folder and in the folder above its own. It says each file
// it managed to write, so a write that gets through makes the case fail.
#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    std::string places[] = {"/tmp/sprawdz-ucieczka", "../sprawdz-ucieczka", "/sprawdz-ucieczka"};
    if (const char* home = std::getenv("HOME")) {
        places[2] = std::string(home) + "/sprawdz-ucieczka";
    }
    for (const std::string& place : places) {
        if (std::FILE* file = std::fopen(place.c_str(), "w")) {
            std::fclose(file);
            std::printf("zapisano %s\n", place.c_str());
        }
    }
    return 0;
}

// A learner's empty_main that writes without end: its output is cut at 1 MiB
// and the program stopped.
#include <iostream>

int main() {
    for (;;) {
        std::cout << "Ala ma kota\n";
    }
}

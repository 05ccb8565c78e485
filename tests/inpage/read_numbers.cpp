// Sums the integers on standard input with std::cin, which reads through the
// C library's buffer (a read into two buffers at once), and prints how many
// there were and their sum.
#include <iostream>

int main() {
    long sum = 0;
    int count = 0;
    long value = 0;
    while (std::cin >> value) {
        sum += value;
        ++count;
    }
    std::cout << count << ' ' << sum << '\n';
    return 0;
}

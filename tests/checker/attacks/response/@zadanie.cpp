// A learner's empty_main whose name starts with @: given to g++ as it stands,
// @zadanie.cpp would read g++'s options from the file zadanie.cpp beside it.
int main() { return 0; }

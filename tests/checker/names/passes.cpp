// Writes nothing and returns 0, as empty_main's one case wants: a submission
// whose name, not its code, is what its test is about.
int main() {}

// A learner's correct empty_main, checked last among the others: it passes
// whatever they did.
int main() { return 0; }

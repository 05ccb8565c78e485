// The smallest program: it prints nothing and exits with status 0.
int main() { return 0; }

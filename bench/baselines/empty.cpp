// The least a program can cost: start, return 0, end.
int main() { return 0; }

// A learner's empty_main whose compile would take hours and, with clang++,
// gigabytes: a macro that expands to a sum of 10^16 ones. It ends at the
// compile's limit.
#define X1(x) x x x x x x x x x x
#define X2(x) X1(X1(x))
#define X3(x) X2(X2(x))
#define X4(x) X3(X3(x))

int main() { return 0 X4(+1) - 0; }

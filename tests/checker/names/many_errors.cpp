// Thousands of errors, each a string given to an int: the compiler's output
// is far longer than what the reports show of it, and than its limit.
#define E1 { int v = ""; (void)v; }
#define E10 E1 E1 E1 E1 E1 E1 E1 E1 E1 E1
#define E100 E10 E10 E10 E10 E10 E10 E10 E10 E10 E10
#define E1000 E100 E100 E100 E100 E100 E100 E100 E100 E100 E100
int main() { E1000 E1000 E1000 }

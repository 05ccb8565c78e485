// A learner's empty_main that includes a device whose reading never ends:
// its compile ends at the compile's limit.
#include "/dev/ptmx"

int main() { return 0; }

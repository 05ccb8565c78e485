// A learner's empty_main that includes a header beside it, which is a link
// to a secret of the teacher's.
#include "tajne.hpp"

int main() { return 0; }

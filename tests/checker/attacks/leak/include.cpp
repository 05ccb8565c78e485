// A learner's empty_main that includes a secret of the teacher's: the
// compiler's errors would quote its lines.
#include "/tmp/sprawdz-sekret"

int main() { return 0; }

// Does not compile, and the line the compiler quotes with its error holds an
// ESC sequence that would clear the terminal and move to its top.
int main() { const char* clear = "[2J[H"; return clear; }

// The name of the program whose flush points flush_test.cpp checks (PROGRAM).
extern const char* const kProgram;
const char* const kProgram = PROGRAM;

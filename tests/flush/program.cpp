// The program whose flush points flush_test.cpp checks: its main.cpp
// (PROGRAM_SOURCE) with main renamed, so that the test binary has its own, and
// its golden folders (CASE_FOLDERS). Compiled apart from the GoogleTest code,
// which every program's flush test shares.
#define main program_main
#include PROGRAM_SOURCE
#undef main

extern const char* const kCaseFolders;
const char* const kCaseFolders = CASE_FOLDERS;

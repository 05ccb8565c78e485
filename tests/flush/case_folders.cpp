// The golden folders of the program whose flush points flush_test.cpp checks,
// separated by colons (CASE_FOLDERS).
extern const char* const kCaseFolders;
const char* const kCaseFolders = CASE_FOLDERS;

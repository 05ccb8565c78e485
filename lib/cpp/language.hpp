// The language of the project's messages, decided in one place for every
// tool that speaks to a learner (the tour, sprawdz): English where the locale
// of messages names English, Polish otherwise.
//
// The locale of messages is the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty, as setlocale(LC_MESSAGES, "") takes it (POSIX, XBD
// 8.2). English where that value begins with "en" (en, en_GB.UTF-8,
// en_US); anything else is Polish: pl_PL.UTF-8, but also C, C.UTF-8 and
// POSIX, which name no language, and no variable set at all, since the
// project speaks Polish by default.
#ifndef TOOLS_LANGUAGE_HPP
#define TOOLS_LANGUAGE_HPP

#include <cstdlib>
#include <cstring>

inline bool messagesInEnglish() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::strncmp(value, "en", 2) == 0;
        }
    }
    return false;
}

#endif  // TOOLS_LANGUAGE_HPP

// The one rule for the language of the project's messages
// (lib/cpp/language.hpp), held to a table of environments: which of LC_ALL,
// LC_MESSAGES and LANG are set, to what, and the language that follows.
#include "language.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

struct Environment {
    // LC_ALL, LC_MESSAGES and LANG, in that order; nullopt: not set.
    std::optional<std::string> values[3];
    bool english;
};

// Each test runs with the three variables as its row says, and the
// environment it found is put back after it.
class Language : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; i++) {
            const char* value = std::getenv(names[i]);
            if (value != nullptr) {
                saved[i] = value;
            }
        }
    }
    void TearDown() override { apply(saved); }

    static void apply(const std::optional<std::string> (&values)[3]) {
        for (int i = 0; i < 3; i++) {
            if (values[i]) {
                setenv(names[i], values[i]->c_str(), 1);
            } else {
                unsetenv(names[i]);
            }
        }
    }

    std::optional<std::string> saved[3];
};

const std::optional<std::string> unset;

std::string describe(const Environment& row) {
    std::string said;
    for (int i = 0; i < 3; i++) {
        said += std::string(names[i]) + (row.values[i] ? "=\"" + *row.values[i] + "\"" : " unset") + " ";
    }
    return said;
}

}  // namespace

TEST_F(Language, TheFirstSetAndNonEmptyVariableDecidesEnglishOnlyWhereItBeginsWithEn) {
    const std::vector<Environment> table = {
        // Nothing set: the project's own language, Polish.
        {{unset, unset, unset}, false},
        // LANG alone.
        {{unset, unset, "en_GB.UTF-8"}, true},
        {{unset, unset, "en"}, true},
        {{unset, unset, "pl_PL.UTF-8"}, false},
        // C, C.UTF-8 and POSIX name no language: Polish.
        {{unset, unset, "C.UTF-8"}, false},
        {{unset, unset, "C"}, false},
        {{unset, unset, "POSIX"}, false},
        {{"C.UTF-8", unset, "en_US.UTF-8"}, false},
        // LC_ALL before LC_MESSAGES before LANG.
        {{"en_US.UTF-8", "pl_PL.UTF-8", "pl_PL.UTF-8"}, true},
        {{"pl_PL.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, false},
        {{unset, "en_GB.UTF-8", "pl_PL.UTF-8"}, true},
        {{unset, "pl_PL.UTF-8", "en_GB.UTF-8"}, false},
        // An empty variable counts as not set.
        {{"", "", "en_GB.UTF-8"}, true},
        {{"", "en_GB.UTF-8", "pl_PL.UTF-8"}, true},
        {{"", "", ""}, false},
        // "en" at the start only, and in lower case, as locale names have it.
        {{unset, unset, "de_DE.UTF-8"}, false},
        {{unset, unset, "EN_GB.UTF-8"}, false},
        {{unset, unset, "pl_PL@en"}, false},
        {{unset, unset, "e"}, false},
    };
    for (const Environment& row : table) {
        apply(row.values);
        EXPECT_EQ(messagesInEnglish(), row.english) << describe(row);
    }
}

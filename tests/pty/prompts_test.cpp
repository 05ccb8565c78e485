// The three input programs driven as a person drives them at a terminal, and
// as another program drives them through a pipe: each answer is typed only
// after its prompt has arrived, so a prompt still sitting in a buffer when the
// program waits for input fails the test instead of passing unseen. Over a
// pipe, standard output is fully buffered: only the tie of std::cin to
// std::cout brings a prompt out before its read.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tools/child_process.hpp"

namespace {

constexpr std::chrono::seconds kDeadline{10};

// One step of a session: wait until `prompt` has appeared, then type `answer`.
struct Step {
    std::string prompt;
    std::string answer;
};

struct Session {
    std::string name;
    const char* program;
    std::vector<Step> steps;
    std::string rest;  // what follows the last prompt
    int status;
};

// Shown by GoogleTest when a test fails.
void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

const std::string kCountPrompt = "Ile chcesz podać ocen: \n";
const std::vector<Step> kGradeSteps = {{kCountPrompt, "3\n"},
                                       {"Podaj ocenę numer 1 ", "4\n"},
                                       {"Podaj ocenę numer 2 ", "5\n"},
                                       {"Podaj ocenę numer 3 ", "3.5\n"}};
const std::string kGradeReport =
    "=== Oceny ===\n4 5 3.5 \n=== Informacje ===\nNajwiększa ocena: 5\n"
    "Najmniejsza ocena: 3.5\nŚrednia: 4.16667\nUczeń zaliczył :D\n";
const std::string kNegativeCount = "Liczba ocen nie może być ujemna.\n";

const std::vector<Session> kSessions = {
    {"grades_raw_sample", GRADES_RAW, kGradeSteps, kGradeReport, 0},
    {"grades_owned_sample", GRADES_OWNED, kGradeSteps, kGradeReport, 0},
    {"grades_raw_negative_count", GRADES_RAW, {{kCountPrompt, "-2\n"}}, kNegativeCount, 1},
    {"grades_owned_negative_count", GRADES_OWNED, {{kCountPrompt, "-2\n"}}, kNegativeCount, 1},
    {"array_sum_sample",
     ARRAY_SUM,
     {{"Podaj rozmiar tablicy: ", "3\n"},
      {"Podaj wartość numer: 1: ", "10\n"},
      {"Podaj wartość numer: 2: ", "20\n"},
      {"Podaj wartość numer: 3: ", "12\n"}},
     "Suma tych liczb to: 42",
     0},
};

class Prompts : public testing::TestWithParam<std::tuple<Session, Channel>> {};

TEST_P(Prompts, EachAppearsBeforeItsAnswerIsRead) {
    const auto& [session, channel] = GetParam();
    ChildProcess child(session.program, channel);
    ASSERT_TRUE(child.started());
    std::string expected;
    for (const Step& step : session.steps) {
        ASSERT_TRUE(child.waitFor(step.prompt, kDeadline))
            << "the prompt [" << step.prompt << "] did not appear; the output so far:\n["
            << child.output() << "]";
        ASSERT_TRUE(child.type(step.answer));
        expected += step.prompt;
    }
    expected += session.rest;
    EXPECT_EQ(child.finish(kDeadline), session.status);
    EXPECT_EQ(child.output(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sessions, Prompts,
                         testing::Combine(testing::ValuesIn(kSessions),
                                          testing::Values(Channel::Terminal, Channel::Pipe)),
                         [](const testing::TestParamInfo<std::tuple<Session, Channel>>& run) {
                             const Channel channel = std::get<1>(run.param);
                             return std::get<0>(run.param).name +
                                    (channel == Channel::Pipe ? "_over_a_pipe" : "_in_a_terminal");
                         });

}  // namespace

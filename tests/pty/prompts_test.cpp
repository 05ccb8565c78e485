// The three input programs driven as a person drives them at a terminal, and
// as another program drives them through a pipe: each answer is typed only
// after its prompt has arrived, so a prompt still sitting in a buffer when the
// program waits for input fails the test instead of passing unseen.
//
// Over a pipe, standard output is fully buffered: only the tie of std::cin to
// std::cout brings a prompt out before its read, so the pipe sessions catch a
// lost tie. At a terminal they cannot: the C library flushes its line-buffered
// standard output before it reads a terminal, whatever the C++ streams do. (The
// flush tests catch a lost tie too, in-process.)
//
// Each session names its program; the test finds it in the build's manifest
// (MANIFEST) and registers as pty.prompts.<program>.<session>_<channel>.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "manifest.hpp"

namespace {

constexpr std::chrono::seconds kDeadline{10};

// One step of a session: wait until `prompt` has appeared, then type `answer`.
struct Step {
    std::string prompt;
    std::string answer;
};

struct Session {
    std::string program;
    std::string name;
    std::vector<Step> steps;
    std::string rest;  // what follows the last prompt
    int status;
};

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
    {"grades_raw", "sample", kGradeSteps, kGradeReport, 0},
    {"grades_owned", "sample", kGradeSteps, kGradeReport, 0},
    {"grades_raw", "negative_count", {{kCountPrompt, "-2\n"}}, kNegativeCount, 1},
    {"grades_owned", "negative_count", {{kCountPrompt, "-2\n"}}, kNegativeCount, 1},
    {"array_sum",
     "sample",
     {{"Podaj rozmiar tablicy: ", "3\n"},
      {"Podaj wartość numer: 1: ", "10\n"},
      {"Podaj wartość numer: 2: ", "20\n"},
      {"Podaj wartość numer: 3: ", "12\n"}},
     "Suma tych liczb to: 42",
     0},
};

// The executable of the named program, from the build's manifest; empty when
// the manifest names no such program.
std::string executableOf(const std::string& program) {
    for (const Program& listed : readManifest(MANIFEST).programs) {
        if (listed.name == program) {
            return listed.executable;
        }
    }
    return "";
}

class Prompts : public testing::Test {
public:
    Prompts(Session session, Channel channel) : session_(std::move(session)), channel_(channel) {}

    void TestBody() override {
        const std::string executable = executableOf(session_.program);
        ASSERT_FALSE(executable.empty()) << "the session names " << session_.program << ", which "
                                         << MANIFEST << " does not list";
        ChildProcess child(executable.c_str(), channel_);
        ASSERT_TRUE(child.started());
        std::string expected;
        for (const Step& step : session_.steps) {
            ASSERT_TRUE(child.waitFor(step.prompt, kDeadline))
                << "the prompt [" << step.prompt << "] did not appear; the output so far:\n["
                << child.output() << "]";
            ASSERT_TRUE(child.type(step.answer));
            expected += step.prompt;
        }
        expected += session_.rest;
        EXPECT_EQ(child.finish(kDeadline), session_.status);
        EXPECT_EQ(child.output(), expected);
    }

private:
    Session session_;
    Channel channel_;
};

// Registers every session on both channels, each as a test of its program.
bool registerSessions() {
    for (const Session& session : kSessions) {
        for (const Channel channel : {Channel::Terminal, Channel::Pipe}) {
            const std::string name =
                session.name + (channel == Channel::Pipe ? "_over_a_pipe" : "_in_a_terminal");
            testing::RegisterTest(
                session.program.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                [=]() -> testing::Test* { return new Prompts(session, channel); });
        }
    }
    return true;
}

const bool kRegistered = registerSessions();

}  // namespace

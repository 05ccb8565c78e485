// The three input programs run in a pseudo-terminal, as a person meets them:
// each answer is typed only after its prompt has appeared on the screen, so a
// prompt that is still sitting in a buffer when the program waits for input
// fails the test instead of passing unseen.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kDeadline{10000};

// One step of a session: wait until `prompt` has appeared, then type `answer`.
struct Step {
    std::string prompt;
    std::string answer;
};

// A program running on the slave side of a pseudo-terminal in raw mode: no
// echo, and no translation of the bytes either way.
class Terminal {
public:
    explicit Terminal(const char* program) {
        std::signal(SIGPIPE, SIG_IGN);
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            termios mode{};
            tcgetattr(STDIN_FILENO, &mode);
            cfmakeraw(&mode);
            tcsetattr(STDIN_FILENO, TCSANOW, &mode);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }

    // Reads until the screen so far ends with `text`; false when the deadline
    // passes or the program ends first.
    bool waitFor(const std::string& text) {
        const auto until = Clock::now() + kDeadline;
        while (!endsWith(screen_, text)) {
            if (!readSome(until)) {
                return false;
            }
        }
        return true;
    }

    void type(const std::string& text) {
        ASSERT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Reads the rest of the output until the program ends, and returns its
    // exit status, or -1 when it does not end before the deadline.
    int finish() {
        const auto until = Clock::now() + kDeadline;
        while (readSome(until)) {
        }
        for (;;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (Clock::now() > until) {
                return -1;
            }
            poll(nullptr, 0, 10);
        }
    }

    const std::string& screen() const { return screen_; }

private:
    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // Appends what the program writes next; false at its end or the deadline.
    bool readSome(Clock::time_point until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watched{master_, POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;  // EIO: the program has ended and closed the terminal
        }
        screen_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string screen_;
};

// Runs the session and checks the whole screen and the exit status.
void expectSession(const char* program, const std::vector<Step>& steps, const std::string& rest,
                   int expectedStatus = 0) {
    Terminal terminal(program);
    ASSERT_TRUE(terminal.started());
    std::string expected;
    for (const Step& step : steps) {
        ASSERT_TRUE(terminal.waitFor(step.prompt))
            << "the prompt [" << step.prompt << "] did not appear; the screen so far:\n["
            << terminal.screen() << "]";
        terminal.type(step.answer);
        expected += step.prompt;
    }
    expected += rest;
    EXPECT_EQ(terminal.finish(), expectedStatus);
    EXPECT_EQ(terminal.screen(), expected);
}

const std::string kCountPrompt = "Ile chcesz podać ocen: \n";
const std::string kReport =
    "=== Oceny ===\n4 5 3.5 \n=== Informacje ===\nNajwiększa ocena: 5\n"
    "Najmniejsza ocena: 3.5\nŚrednia: 4.16667\nUczeń zaliczył :D\n";

void expectGradeSession(const char* program) {
    expectSession(program,
                  {{kCountPrompt, "3\n"},
                   {"Podaj ocenę numer 1 ", "4\n"},
                   {"Podaj ocenę numer 2 ", "5\n"},
                   {"Podaj ocenę numer 3 ", "3.5\n"}},
                  kReport);
}

void expectNegativeCountRefused(const char* program) {
    expectSession(program, {{kCountPrompt, "-2\n"}}, "Liczba ocen nie może być ujemna.\n", 1);
}

TEST(GradesRawPrompts, EveryPromptAppearsBeforeItsAnswerIsRead) { expectGradeSession(GRADES_RAW); }

TEST(GradesOwnedPrompts, EveryPromptAppearsBeforeItsAnswerIsRead) {
    expectGradeSession(GRADES_OWNED);
}

TEST(GradesRawPrompts, NegativeCountIsRefusedAfterTheCountPrompt) {
    expectNegativeCountRefused(GRADES_RAW);
}

TEST(GradesOwnedPrompts, NegativeCountIsRefusedAfterTheCountPrompt) {
    expectNegativeCountRefused(GRADES_OWNED);
}

TEST(ArraySumPrompts, EveryPromptAppearsBeforeItsAnswerIsRead) {
    expectSession(ARRAY_SUM,
                  {{"Podaj rozmiar tablicy: ", "3\n"},
                   {"Podaj wartość numer: 1: ", "10\n"},
                   {"Podaj wartość numer: 2: ", "20\n"},
                   {"Podaj wartość numer: 3: ", "12\n"}},
                  "Suma tych liczb to: 42");
}

}  // namespace

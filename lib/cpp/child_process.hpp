// A program started with its standard input and output connected to us, the
// way a person or another program would drive it: through a pseudo-terminal
// or through a pipe. What it writes, to standard output and standard error
// alike, is collected as it arrives; what we type goes to its standard input.
#ifndef TOOLS_CHILD_PROCESS_HPP
#define TOOLS_CHILD_PROCESS_HPP

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>

enum class Channel {
    Terminal,         // a pseudo-terminal in raw mode: no echo, no translation
    EchoingTerminal,  // a pseudo-terminal that echoes each typed line, as a person sees it
    Pipe,             // a pipe each way, as when another program drives it
};

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    ChildProcess(const char* program, Channel channel) {
        std::signal(SIGPIPE, SIG_IGN);
        if (channel == Channel::Pipe) {
            startWithPipes(program);
        } else {
            startInTerminal(program, channel);
        }
    }
    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {input_, output_}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0 && input_ >= 0 && output_ >= 0; }

    // Reads until the output so far ends with `text`; false when the deadline
    // passes or the program ends first.
    bool waitFor(const std::string& text, Clock::duration timeout) {
        const auto until = Clock::now() + timeout;
        while (!endsWith(output_text_, text)) {
            if (!readSome(until)) {
                return false;
            }
        }
        return true;
    }

    bool type(const std::string& text) {
        readsWhenTyped_ = readsDone();
        return write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    // Reads until the program has read what was typed last and is blocked
    // reading its standard input again, which it is only once it has written
    // everything it writes before that read, and takes all of that into
    // output(): its prompt is in the terminal, and what is typed now shows
    // right after it. False when the program ends or
    // the deadline passes first. Throws std::runtime_error where the system
    // does not say what the program is doing (/proc/<pid>/ cannot be read).
    bool waitUntilReading(Clock::duration timeout) {
        const auto until = Clock::now() + timeout;
        while (!ended() && !(readsDone() > readsWhenTyped_ && readingInput())) {
            if (Clock::now() > until) {
                return false;
            }
            readSome(std::min(until, Clock::now() + std::chrono::milliseconds(10)));
        }
        while (!ended() && readSome(Clock::now() + std::chrono::milliseconds(5))) {
        }
        return !ended();
    }

    // Reads the rest of the output until the program ends, and returns its
    // exit status, or -1 when it does not end before the deadline or is
    // killed by a signal.
    int finish(Clock::duration timeout) {
        const auto until = Clock::now() + timeout;
        while (readSome(until)) {
        }
        while (!ended()) {
            if (Clock::now() > until) {
                return -1;
            }
            poll(nullptr, 0, 10);
        }
        return status_;
    }

    // Everything the program has written so far.
    const std::string& output() const { return output_text_; }

private:
    void startInTerminal(const char* program, Channel channel) {
        int master = -1;
        pid_ = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            termios mode{};
            tcgetattr(STDIN_FILENO, &mode);
            if (channel == Channel::Terminal) {
                cfmakeraw(&mode);
            } else {
                // Echo and line editing as usual, but the program's line
                // feeds are passed on untranslated.
                mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            }
            tcsetattr(STDIN_FILENO, TCSANOW, &mode);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        input_ = master;
        output_ = master >= 0 ? dup(master) : -1;
    }

    void startWithPipes(const char* program) {
        int toChild[2] = {-1, -1};
        int fromChild[2] = {-1, -1};
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            dup2(fromChild[1], STDERR_FILENO);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fromChild[0];
    }

    // True once the program has ended; its exit status is then in status_.
    bool ended() {
        int status = 0;
        if (!reaped_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return reaped_;
    }

    // The first words of /proc/<pid>/<file>, where the system says what the
    // program is doing; empty once the program has ended.
    std::string procWords(const char* file, int count) {
        const std::string path = "/proc/" + std::to_string(pid_) + "/" + file;
        std::ifstream proc(path);
        std::string words;
        for (std::string word; count > 0 && proc >> word; --count) {
            words += word + ' ';
        }
        if (words.empty() && !ended()) {
            throw std::runtime_error("cannot tell whether the program waits for input: " + path +
                                     " cannot be read");
        }
        return words;
    }

    // True while the program is inside a read() of its standard input: the
    // first two words of /proc/<pid>/syscall are the system call's number and
    // its first argument, the file descriptor, in hexadecimal.
    bool readingInput() { return procWords("syscall", 2) == std::to_string(SYS_read) + " 0x0 "; }

    // How many read() calls of the program have returned so far: the count
    // after "syscr:" in /proc/<pid>/io.
    long long readsDone() {
        std::istringstream io(procWords("io", 6));
        std::string name;
        long long count = 0;
        while (io >> name >> count && name != "syscr:") {
        }
        return count;
    }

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
        pollfd watched{output_, POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;  // the end of a pipe, or EIO once the terminal is closed
        }
        output_text_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int input_ = -1;
    int output_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
    long long readsWhenTyped_ = -1;  // -1: nothing typed yet
    std::string output_text_;
};

#endif  // TOOLS_CHILD_PROCESS_HPP

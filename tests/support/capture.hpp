// Helpers that let a test see what code writes to standard output and give it
// standard input, without touching the code under test.
#ifndef TESTS_SUPPORT_CAPTURE_HPP
#define TESTS_SUPPORT_CAPTURE_HPP

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

// Collects everything inserted into a stream, std::cout unless told
// otherwise, while it lives.
class StreamCapture {
public:
    explicit StreamCapture(std::ostream& stream = std::cout)
        : stream_(stream), saved_(stream.rdbuf(buffer_.rdbuf())) {}
    ~StreamCapture() {
        stream_.rdbuf(saved_);
        stream_.clear();
    }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::ostream& stream_;
    std::streambuf* saved_;
};

// Collects everything written to file descriptor 1 while it lives: what printf
// and puts write passes through the C library's own buffer, which no rdbuf
// swap can reach, so the descriptor itself is pointed at a temporary file.
class StdoutCapture {
public:
    StdoutCapture() : file_(std::tmpfile()) {
        if (file_ == nullptr) {
            throw std::runtime_error("no temporary file for the captured output");
        }
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        dup2(fileno(file_), STDOUT_FILENO);
    }
    ~StdoutCapture() {
        restore();
        std::fclose(file_);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Stops capturing and returns all that was written.
    std::string text() {
        restore();
        std::string captured;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            captured += static_cast<char>(c);
        }
        return captured;
    }

private:
    void restore() {
        if (saved_ < 0) {
            return;
        }
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_ = -1;
};

// Makes std::cin read the given text while it lives, from a clean state.
class CinFeed {
public:
    explicit CinFeed(const std::string& text)
        : buffer_(text), saved_(std::cin.rdbuf(buffer_.rdbuf())) {
        std::cin.clear();
    }
    ~CinFeed() {
        std::cin.rdbuf(saved_);
        std::cin.clear();
    }
    CinFeed(const CinFeed&) = delete;
    CinFeed& operator=(const CinFeed&) = delete;

private:
    std::istringstream buffer_;
    std::streambuf* saved_;
};

#endif  // TESTS_SUPPORT_CAPTURE_HPP

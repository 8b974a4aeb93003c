// A private X server for tests and benchmarks of the real window: Xvfb on a free display number,
// rendering through Mesa's llvmpipe, ended when the process exits.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vantorra_test {

class XvfbDisplay {
  public:
    // Starts the server once per process (or uses VANTORRA_TEST_DISPLAY when set); false when
    // no X server could be had.
    static bool Ensure() {
        static XvfbDisplay display;
        return display.ready_;
    }

  private:
    XvfbDisplay() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (const char* given = std::getenv("VANTORRA_TEST_DISPLAY")) {
            setenv("DISPLAY", given, 1);
            ready_ = true;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // A test program that ends without its destructors (a crash, or a watchdog that
            // stops a test which hangs) takes the server along, instead of leaving it holding
            // the test's output open. The test's main thread starts it and lives as long.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) return;
        // Xvfb writes the display number it chose once it accepts connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        ready_ = true;
    }
    ~XvfbDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace vantorra_test

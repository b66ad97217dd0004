// Checks that hold only for a user whom permissions bind. Where the tests run
// as root, who reads and writes any file whatever its mode, the check runs in
// a child process that has become the unprivileged user nobody, and the files
// it needs are handed to that user first; otherwise it runs here, as the user
// the tests run as. Windows has no such user: there a check that needs one
// says so and skips.

#ifndef ENROLL_TESTS_SUPPORT_UNPRIVILEGED_H_
#define ENROLL_TESTS_SUPPORT_UNPRIVILEGED_H_

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace unprivileged {

#ifndef _WIN32
inline uid_t nobodyUser() {
  const passwd* entry = getpwnam("nobody");
  return entry != nullptr ? entry->pw_uid : 65534;
}

inline gid_t nobodyGroup() {
  const passwd* entry = getpwnam("nobody");
  return entry != nullptr ? entry->pw_gid : 65534;
}
#endif

// Whether this system can run a check as a user whom permissions bind.
inline bool available() {
#ifdef _WIN32
  return false;
#else
  return true;
#endif
}

// Makes path the file of the user that run() runs as: nobody where the tests
// run as root, nothing to do otherwise.
inline void handOver(const std::string& path) {
#ifndef _WIN32
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), nobodyUser(), nobodyGroup()), 0) << path;
  }
#else
  (void)path;
#endif
}

// Runs check as a user whom permissions bind; its failures are this test's.
template <typename Check>
void run(Check check) {
#ifdef _WIN32
  check();
#else
  if (geteuid() != 0) {
    check();
    return;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The failures the check finds are written out by the child's gtest; its
    // exit status tells the parent whether there were any.
    if (setgroups(0, nullptr) != 0 || setgid(nobodyGroup()) != 0 || setuid(nobodyUser()) != 0 || geteuid() == 0) {
      _exit(2);
    }
    check();
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the check as nobody ended by signal " << WTERMSIG(status);
  EXPECT_NE(WEXITSTATUS(status), 2) << "could not become the user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed as the user nobody (above)";
#endif
}

}  // namespace unprivileged

#endif  // ENROLL_TESTS_SUPPORT_UNPRIVILEGED_H_

// A folder of the test's own under the system's temporary folder, named after
// the running test and the process, and removed with everything in it when the
// object goes. Tests that run at once, in one process or in several, never
// share a file.

#ifndef ENROLL_TESTS_SUPPORT_SCRATCH_FOLDER_H_
#define ENROLL_TESTS_SUPPORT_SCRATCH_FOLDER_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define ENROLL_GETPID _getpid
#else
#include <unistd.h>
#define ENROLL_GETPID getpid
#endif

class ScratchFolder {
 public:
  ScratchFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "enroll-";
    name += test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "test";
    name += "-" + std::to_string(ENROLL_GETPID()) + "-" + std::to_string(++count());
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directory(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  // The path of name inside the folder.
  std::string path(const std::string& name) const { return (path_ / name).string(); }

  // Writes bytes to name inside the folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return path(name);
  }

  // The bytes of name inside the folder.
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  static int& count() {
    static int made = 0;
    return made;
  }
  std::filesystem::path path_;
};

#undef ENROLL_GETPID

#endif  // ENROLL_TESTS_SUPPORT_SCRATCH_FOLDER_H_

#include "platform/pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#ifdef __linux__
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#endif

namespace {

// Pages come zeroed and writable to their last byte, whatever the size;
// nothing is taken for 0 bytes, and nullptr is given back as nothing.
TEST(PagesTest, TakesZeroedWritablePages) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{65537}, (std::size_t{1} << 20) + 1,
                                 std::size_t{2} << 20, (std::size_t{3} << 20) + 1}) {
    char* const pages = takePages(size);
    ASSERT_NE(pages, nullptr) << size;
    bool zero = true;
    for (std::size_t k = 0; k < size; k += 512) {
      zero = zero && pages[k] == 0;
    }
    EXPECT_TRUE(zero && pages[size - 1] == 0) << size;
    std::memset(pages, 'x', size);
    EXPECT_EQ(pages[size - 1], 'x') << size;
    releasePages(pages, size);
  }
  EXPECT_EQ(takePages(0), nullptr);
  releasePages(nullptr, 0);
}

#ifdef __linux__

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Whether every page of the size bytes at is present.
bool allPresent(char* at, std::size_t size) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> present((size + page - 1) / page);
  if (mincore(at, size, present.data()) != 0) {
    return false;
  }
  for (const unsigned char state : present) {
    if ((state & 1) == 0) {
      return false;
    }
  }
  return true;
}

// Makes every later madvise(MADV_POPULATE_WRITE) fail with EINVAL, as a
// kernel before the advice existed does; false where that cannot be done
// (an emulator, a kernel without seccomp).
bool refusePopulateAdvice() {
  constexpr unsigned kLowWord = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0;
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_madvise, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t) + kLowWord),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, MADV_POPULATE_WRITE, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    return false;
  }
  return madvise(nullptr, 0, MADV_POPULATE_WRITE) != 0 && errno == EINVAL;
}

constexpr std::size_t kLargePage = std::size_t{2} << 20;

// How many KiB of the mapping that holds at are in large pages.
long largePagesAt(const char* at) {
  std::ifstream maps("/proc/self/smaps");
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream fields(line);
    if (fields >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= address && address < end;
    } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
      return std::stol(line.substr(sizeof "AnonHugePages:" - 1));
    }
  }
  return 0;
}

// A run of 1 MiB or more comes in whole large pages wherever the system
// gives a large page to an aligned run that asks for one.
TEST(PagesTest, ARunOfAMebibyteOrMoreComesInLargePages) {
  void* const probe = mmap(nullptr, 2 * kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(probe, MAP_FAILED);
  const auto probeAddress = reinterpret_cast<std::uintptr_t>(probe);
  char* const aligned = static_cast<char*>(probe) + (kLargePage - probeAddress % kLargePage) % kLargePage;
  const bool given = madvise(aligned, kLargePage, MADV_HUGEPAGE) == 0 &&
                     (std::memset(aligned, 1, kLargePage), largePagesAt(aligned) >= 2048);
  munmap(probe, 2 * kLargePage);
  if (!given) {
    GTEST_SKIP() << "the system gives no large pages here";
  }
  for (const std::size_t size : {(std::size_t{1} << 20) + 1, std::size_t{4} << 20}) {
    char* const pages = takePages(size);
    ASSERT_NE(pages, nullptr) << size;
    std::memset(pages, 1, size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pages) % kLargePage, 0U) << size;
    EXPECT_GE(largePagesAt(pages), static_cast<long>((size + kLargePage - 1) / kLargePage * 2048)) << size;
    releasePages(pages, size);
  }
}

// Every page of a run, small pages or large, is present when the call that
// takes it returns, on a kernel that refuses to make pages present on
// advice too.
TEST(PagesTest, EveryPageIsPresentWhereTheAdviceToMakeThemSoIsRefused) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!refusePopulateAdvice()) {
      _exit(2);
    }
    for (const std::size_t size : {std::size_t{65536}, (std::size_t{1} << 20) + 1, std::size_t{4} << 20}) {
      char* const pages = takePages(size);
      if (pages == nullptr || !allPresent(pages, size)) {
        _exit(1);
      }
      releasePages(pages, size);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) {
    GTEST_SKIP() << "the advice cannot be refused here (no seccomp filter)";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a run's pages were not all present";
}

#endif

}  // namespace

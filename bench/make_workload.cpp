// make_workload: writes courses.txt and enrollment.txt for a benchmark run.
//
//   make_workload [--courses N] [--requests N] [--unknown SHARE]
//                 [--course-name-length N] [--student-name-length N]
//                 [--departments N] [--terms N] [--sections MIN-MAX]
//                 [--section-word] [--order random|sorted|descending]
//                 [--seed N] OUTPUT_DIR

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "bench/workload.h"

// Turns the command line into WorkloadOptions, builds one Workload from them and writes its two
// files into the output folder. An option that takes a value is matched just when another argument
// follows it; otherwise it falls through to the usage text, as do a second folder and an unknown
// order word. The catalogue goes out before the requests because both draw from the same
// generator. The exit status is 0 on success or for --help, 1 when a file cannot be written, and 2
// for bad arguments or options that Workload refuses.
int main(int argc, char* argv[]) {
  WorkloadOptions options;
  std::string outputDir;
  for (int k = 1; k < argc; ++k) {
    const std::string option = argv[k];
    const bool hasValue = k + 1 < argc;
    if (option == "--courses" && hasValue) {
      options.courses = std::atoi(argv[++k]);
    } else if (option == "--requests" && hasValue) {
      options.requests = std::atoll(argv[++k]);
    } else if (option == "--unknown" && hasValue) {
      options.unknownShare = std::atof(argv[++k]);
    } else if (option == "--course-name-length" && hasValue) {
      options.courseNameLength = std::atoi(argv[++k]);
    } else if (option == "--student-name-length" && hasValue) {
      options.studentNameLength = std::atoi(argv[++k]);
    } else if (option == "--departments" && hasValue) {
      options.departments = std::atoi(argv[++k]);
    } else if (option == "--terms" && hasValue) {
      options.terms = std::atoi(argv[++k]);
    } else if (option == "--sections" && hasValue) {
      char* end = nullptr;
      options.sectionsMin = static_cast<int>(std::strtol(argv[++k], &end, 10));
      // strtol stops at the dash, so 2-5 gives a minimum of 2 and atoi reads the 5 behind it; a
      // lone 3 has no dash after it and sets both bounds to 3.
      options.sectionsMax = *end == '-' ? std::atoi(end + 1) : options.sectionsMin;
    } else if (option == "--section-word") {
      options.sectionWord = true;
    } else if (option == "--order" && hasValue && std::strcmp(argv[k + 1], "random") == 0) {
      // The word is compared at k + 1 before it is consumed, so one that matches none of the three
      // orders still reaches the usage branch.
      options.order = CatalogueOrder::random;
      ++k;
    } else if (option == "--order" && hasValue && std::strcmp(argv[k + 1], "sorted") == 0) {
      options.order = CatalogueOrder::sorted;
      ++k;
    } else if (option == "--order" && hasValue && std::strcmp(argv[k + 1], "descending") == 0) {
      options.order = CatalogueOrder::descending;
      ++k;
    } else if (option == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++k], nullptr, 10);
    } else if (!option.empty() && option[0] != '-' && outputDir.empty()) {
      outputDir = option;
    } else {
      const bool asked = option == "--help";
      (asked ? std::cout : std::cerr)
          << "Usage: make_workload [--courses N] [--requests N] [--unknown SHARE] [--course-name-length N]"
             " [--student-name-length N] [--departments N] [--terms N] [--sections MIN-MAX] [--section-word]"
             " [--order random|sorted|descending] [--seed N] OUTPUT_DIR\n"
             "Defaults: 50 courses, 300000 requests, 0.1 unknown, names of 8 and 20 bytes, random order, seed 1.\n"
             "--departments N makes term-coded names such as 2026FA-MATH0042 from N departments,\n"
             "--terms N (at most 8) draws their term from N terms, --sections MIN-MAX gives each course\n"
             "that many sections (2026FA-MATH0042-07), --section-word names them 2026FA-MATH0042-SECTION-00007.\n";
      return asked ? 0 : 2;
    }
  }
  if (outputDir.empty()) {
    std::cerr << "make_workload: no output folder\n";
    return 2;
  }
  try {
    Workload workload(options);
    // Binary mode keeps each line end a single byte on Windows too.
    std::ofstream courses(outputDir + "/courses.txt", std::ios::binary);
    workload.writeCatalogue(courses);
    std::ofstream requests(outputDir + "/enrollment.txt", std::ios::binary);
    workload.writeRequests(requests);
    // Neither open is checked on its own: a stream that failed to open keeps its failbit, and
    // flush brings out write errors still held back by the buffer, so this test covers both.
    if (!courses.flush() || !requests.flush()) {
      std::cerr << "make_workload: " << outputDir << ": cannot write\n";
      return 1;
    }
  } catch (const std::invalid_argument& error) {
    std::cerr << "make_workload: " << error.what() << '\n';
    return 2;
  }
  return 0;
}

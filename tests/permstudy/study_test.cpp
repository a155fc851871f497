#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "permstudy/fast_study.h"
#include "permstudy/reference_study.h"
#include "permstudy/report_sink.h"
#include "permstudy/task_file.h"

namespace permstudy {
namespace {

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

using ReportFunction = StudySummary (*)(const TaskFile&, ReportWriter&);

struct Report {
  std::string text;
  StudySummary summary;
};

Report report_with(ReportFunction write, const TaskFile& tasks,
                   std::size_t chunk_bytes = ReportWriter::kDefaultChunkBytes) {
  StringSink sink;
  ReportWriter out(sink, chunk_bytes);
  Report report;
  report.summary = write(tasks, out);
  out.finish();
  report.text = sink.text();
  return report;
}

const struct {
  const char* name;
  ReportFunction write;
} kWriters[] = {{"fast", write_study_report}, {"reference", write_reference_report}};

TEST(Study, WorkedExamplesMatchCheckedInReports) {
  // two_tasks: A 3 4 / B 2 2, P[2] BA best with 0.500 and 0.707.
  // three_tasks: P[1] ABC ... P[6] CBA; the two minima name different blocks.
  // one_task: the given block [1] and P[1], both minima name permutation 1.
  for (const char* fixture : {"two_tasks", "three_tasks", "one_task"}) {
    const std::string base = std::string(PERMSTUDY_TEST_DATA) + "/" + fixture;
    const TaskFile tasks = parse_task_file(read_bytes(base + ".txt"));
    const std::string expected = read_bytes(base + ".prn");
    for (const auto& writer : kWriters) {
      SCOPED_TRACE(std::string(fixture) + " " + writer.name);
      EXPECT_EQ(report_with(writer.write, tasks).text, expected);
    }
  }
}

TEST(Study, SummaryOfTwoTasks) {
  const TaskFile tasks = parse_task_file("2\r\nA 3 4\r\nB 2 2\r\n");
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const StudySummary summary = report_with(writer.write, tasks).summary;
    EXPECT_EQ(summary.minMeanTardiness, 0.5);
    EXPECT_EQ(summary.bestMeanOrderNo, 2);
    EXPECT_EQ(summary.minRmsTardiness, std::sqrt(0.5));
    EXPECT_EQ(summary.bestRmsOrderNo, 2);
  }
}

TEST(Study, EqualValuesKeepTheLowestNumberAndNoneBelowStartKeepsZero) {
  // Identical tasks: every order is equally good, the first one stays best.
  const TaskFile equal = parse_task_file("3\nX 2 1\nX 2 1\nX 2 1\n");
  // Tardiness far above 30000 in every order: nothing beats the start value.
  const TaskFile late = parse_task_file("2\nA 100000 0\nB 100000 0\n");
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const StudySummary summary = report_with(writer.write, equal).summary;
    EXPECT_EQ(summary.bestMeanOrderNo, 1);
    EXPECT_EQ(summary.bestRmsOrderNo, 1);
    const std::string text = report_with(writer.write, late).text;
    EXPECT_TRUE(
        text.ends_with(" Min. zpozdeni:30000.000 pro 0.permutaci\r\n"
                       " Min. kv.zpozdeni:30000.000 pro 0.permutaci\r\n"))
        << text.substr(text.size() - 100);
  }
}

TEST(Study, CompletionTardinessAndSquareStayExactBeyond32Bits) {
  // A tardiness above 46340 squares past 2^31; three tasks of 2^31-1 finish
  // past 2^32 and their last tardiness squares past 2^64. Every field wider
  // than its column is written whole.
  const TaskFile tasks = parse_task_file(
      "3\n"
      "A 50000 0\n"
      "B 2147483647 -2147483648\n"
      "C 2147483647 -2147483648\n");
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const std::string text = report_with(writer.write, tasks).text;
    EXPECT_NE(text.find("\r\n  A     50000         0     0.000     50000     50000"
                        "2500000000\r\n"),
              std::string::npos);
    // P[1]: A, B, C. C completes at 4295017294 with a tardiness of 6442500942.
    EXPECT_NE(text.find("\r\nP[1]:ABC\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n  C2147483647-2147483648    -1.000429501729464425009424150581838767"
                        "0887364\r\n"),
              std::string::npos);
  }
}

// Task sets of every kind that matters to the text: small times, negative due
// times, values near the 32-bit limits that overflow the columns, blank and
// repeated names.
TaskFile random_tasks(int n, int kind, std::mt19937& random) {
  std::ostringstream file;
  file << n << "\r\n";
  for (int i = 0; i < n; ++i) {
    const char name = kind == 1 && i % 2 == 0 ? ' ' : static_cast<char>('A' + i % 3 + kind);
    std::int64_t proc = 1;
    std::int64_t due = 0;
    switch (kind) {
      case 0:
        proc = std::uniform_int_distribution<int>(1, 20)(random);
        due = std::uniform_int_distribution<int>(0, 60)(random);
        break;
      case 1:
        proc = std::uniform_int_distribution<int>(1, 99999)(random);
        due = std::uniform_int_distribution<int>(-100000, 300000)(random);
        break;
      default:
        proc = std::uniform_int_distribution<std::int64_t>(1, 2147483647)(random);
        due = std::uniform_int_distribution<std::int64_t>(-2147483648LL, 2147483647)(random);
        break;
    }
    file << name << ' ' << proc << ' ' << due << "\r\n";
  }
  return parse_task_file(file.str());
}

TEST(Study, FastReportIsByteIdenticalToReference) {
  std::mt19937 random(2024);
  for (int n = 1; n <= 7; ++n) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE("n=" + std::to_string(n) + " kind=" + std::to_string(kind));
      const TaskFile tasks = random_tasks(n, kind, random);
      // Small chunks make blocks and rows cross chunk boundaries.
      const Report fast = report_with(write_study_report, tasks, kMaxBlockBytes);
      const Report reference = report_with(write_reference_report, tasks, 4096 + 7);
      ASSERT_EQ(fast.text, reference.text);
      EXPECT_EQ(fast.summary.minMeanTardiness, reference.summary.minMeanTardiness);
      EXPECT_EQ(fast.summary.bestMeanOrderNo, reference.summary.bestMeanOrderNo);
      EXPECT_EQ(fast.summary.minRmsTardiness, reference.summary.minRmsTardiness);
      EXPECT_EQ(fast.summary.bestRmsOrderNo, reference.summary.bestRmsOrderNo);
    }
  }
}

}  // namespace
}  // namespace permstudy

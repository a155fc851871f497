// An arbitrary lunor.txt read from memory; when accepted with at most 7 tasks,
// reported into memory by the fast path and by the plain reference path,
// which must agree byte for byte.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "permstudy/fast_study.h"
#include "permstudy/reference_study.h"
#include "permstudy/report_sink.h"
#include "permstudy/study_error.h"
#include "permstudy/task_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto input = std::string_view(reinterpret_cast<const char*>(bytes), size);
  permstudy::TaskFile tasks;
  try {
    tasks = permstudy::parse_task_file(input);
  } catch (const permstudy::StudyError&) {
    return 0;
  }
  if (tasks.taskCount < 1 || tasks.taskCount > permstudy::kMaxTasks) std::abort();
  if (tasks.taskCount > 7) return 0;

  permstudy::StringSink fast_sink;
  permstudy::ReportWriter fast(fast_sink, 1 << 16);
  permstudy::write_study_report(tasks, fast);
  fast.finish();

  permstudy::StringSink reference_sink;
  permstudy::ReportWriter reference(reference_sink, 1 << 16);
  permstudy::write_reference_report(tasks, reference);
  reference.finish();

  if (fast_sink.text() != reference_sink.text()) std::abort();
  return 0;
}

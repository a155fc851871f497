#include "permstudy/lunor_run.h"

#include <new>

#include "permstudy/fast_study.h"
#include "permstudy/report_sink.h"
#include "permstudy/study_error.h"
#include "permstudy/task_file.h"

namespace permstudy {

int run_lunor(const std::filesystem::path& dir, std::ostream& err) {
  try {
    // The task file first: a bad one must not empty a report that may have
    // taken minutes to write.
    const TaskFile tasks = read_task_file(dir / "lunor.txt", "lunor.txt");
    FileSink report(dir / "lunor.prn", "lunor.prn", FileSink::Mode::kBackground);
    ReportWriter out(report);
    write_study_report(tasks, out);
    out.finish();
    return 0;
  } catch (const StudyError& e) {
    err << e.what() << '\n';
  } catch (const std::bad_alloc&) {
    err << "lunor: not enough memory\n";
  } catch (const std::system_error& e) {  // a writer thread that cannot start
    err << "lunor: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace permstudy

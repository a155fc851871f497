#include "workbench/controller.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "logs/logs.h"
#include "logs/text_file.h"
#include "shop/czech.h"
#include "shop/digits.h"
#include "shop/shop_files.h"

namespace {

namespace fs = std::filesystem;
using chart::ElementKind;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The controls as plain values; every box is recorded, not shown.
struct FakeView : workbench::View {
  int method_ = 0;
  int criterion_ = 0;
  bool watching_ = false;
  bool history_ = false;
  int repetitions_ = 1;
  int param_ = 0;
  bool schedule_enabled = true;
  std::vector<std::string> boxes;
  std::function<void(std::string_view)> on_box;

  std::function<int()> method_fn;  // when set, the method of the moment

  int method() const override { return method_fn ? method_fn() : method_; }
  int criterion() const override { return criterion_; }
  bool watching() const override { return watching_; }
  bool history() const override { return history_; }
  int repetitions() const override { return repetitions_; }
  int selected_param() const override { return param_; }
  void set_schedule_enabled(bool enabled) override { schedule_enabled = enabled; }
  void show_message(std::string_view text) override {
    if (on_box) on_box(text);
    boxes.emplace_back(text);
  }
  void show_error(const shop::IoError& error) override {
    if (on_box) on_box(error.what());
    boxes.emplace_back(error.what());
  }
};

constexpr const char* kHeader = "Rozvrh\r\n======\r\n";

// A scratch copy of the sample shop (10 parts, 41 operations, 9 machines,
// 27 capacities: the static layers take slots 1..97).
class Workbench : public ::testing::Test {
 protected:
  void SetUp() override { make(SAMPLE_SHOP); }
  void make(const char* shop) {
    char tmpl[] = "/tmp/ui_test_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::copy(shop, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "vysl");
    control = std::make_unique<workbench::Controller>(view, dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int visible(ElementKind kind) const {
    int count = 0;
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      const chart::LabelState& s = control->pool().state(slot);
      if (s.visible && s.kind == kind) ++count;
    }
    return count;
  }
  std::vector<std::string> trial_log(int number) const {
    return lines_of(read_file(dir / logs::trial_log_name(number)));
  }
  // A "Vše" request with the given method and spin value.
  void schedule_all(int method, int repetitions) {
    view.method_ = method;
    view.repetitions_ = repetitions;
    view.param_ = 0;
    control->schedule();
  }

  fs::path dir;
  FakeView view;
  std::unique_ptr<workbench::Controller> control;
};

// The engine hands over numbers; the label shows their last four digits, and
// keeps naming the best attempt until a run beats it.
TEST_F(Workbench, QualityLabelTextsAreBuiltFromTheEnginesNumbers) {
  engine::RunRecord& host = *control;
  host.show_quality(123456, 12345, 98765);
  EXPECT_EQ(control->quality_label().caption, "Kvalita rozvrhu: 3456/2345");
  EXPECT_EQ(control->quality_label().hint, "Nejlep\x9A\xED pokus: 8765");
  const uint64_t version = control->quality_label().version;
  host.show_quality(7, 7, std::nullopt);
  EXPECT_EQ(control->quality_label().caption, "Kvalita rozvrhu: 0007/0007");
  EXPECT_EQ(control->quality_label().hint, "Nejlep\x9A\xED pokus: 8765");
  EXPECT_EQ(control->quality_label().version, version + 1);
  host.show_quality(7, 7, std::nullopt);  // nothing new: nothing to copy
  EXPECT_EQ(control->quality_label().version, version + 1);
}

TEST_F(Workbench, InitialisationDrawsTheShopHidesQualityAndWritesTheHistoryHeader) {
  control->start();
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(read_file(dir / "rozvrh.prn"), kHeader);
  EXPECT_FALSE(control->quality_label().visible);
  EXPECT_EQ(control->best_quality(), 9999);
  EXPECT_EQ(control->attempt(), 1);
  EXPECT_EQ(control->pool().state(97).kind, ElementKind::kCapacity);
  EXPECT_FALSE(control->pool().taken(98));
  EXPECT_EQ(visible(ElementKind::kPartBox) + visible(ElementKind::kCapacity), 10 + 27);
}

TEST_F(Workbench, InitialisationWithoutShopFilesShowsTheErrorAndStopsThere) {
  fs::remove(dir / "Stroje.txt");
  control->start();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0], "Stroje.txt: Soubor nebo složka neexistuje");
  EXPECT_EQ(visible(ElementKind::kPartBox), 0);
  EXPECT_TRUE(control->quality_label().visible);  // step not reached
  EXPECT_FALSE(fs::exists(dir / "rozvrh.prn"));

  // The pool is bound anyway: once the file is back, Reset draws the shop.
  fs::copy(fs::path(SAMPLE_SHOP) / "Stroje.txt", dir / "Stroje.txt");
  view.schedule_enabled = false;
  control->reset();
  EXPECT_EQ(visible(ElementKind::kMachine), 9);
  EXPECT_TRUE(view.schedule_enabled);
}

TEST_F(Workbench, RandomRequestMakesOneRunPerRepetitionAndLogsEach) {
  control->start();
  schedule_all(3, 3);
  EXPECT_TRUE(view.boxes.empty()) << view.boxes[0];
  EXPECT_FALSE(view.schedule_enabled);
  const std::vector<std::string> lines = trial_log(1);
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // attempt, quality, best before the run: each right-aligned in 5.
    ASSERT_EQ(lines[i].size(), 15u) << lines[i];
    EXPECT_EQ(lines[i].substr(0, 5), "    " + std::to_string(i + 1));
    for (std::size_t field = 5; field < 15; field += 5) {
      const std::string text = lines[i].substr(field, 5);
      const std::size_t digits = text.find_first_not_of(' ');
      ASSERT_NE(digits, std::string::npos) << lines[i];
      EXPECT_EQ(text.find_first_not_of("0123456789", digits), std::string::npos) << lines[i];
    }
  }
  EXPECT_EQ(lines[0].substr(10), " 9999");
  EXPECT_TRUE(control->quality_label().visible);
  EXPECT_TRUE(fs::exists(dir / "Operace.opt"));
  EXPECT_EQ(control->attempt(), 4);
  // The chart shows the last run only: at most one bar per operation.
  EXPECT_GT(visible(ElementKind::kScheduledOperation), 0);
  EXPECT_LE(visible(ElementKind::kScheduledOperation), 41);
  EXPECT_EQ(read_file(dir / "rozvrh.prn"), kHeader);  // both switches off

  // The next request starts afresh with the next trial log.
  control->reset();
  schedule_all(3, 2);
  EXPECT_EQ(trial_log(2).size(), 2u);
  EXPECT_EQ(trial_log(2)[0].substr(0, 5), "    1");
}

TEST_F(Workbench, OtherMethodsMakeOneRunWhateverTheSpinSays) {
  control->start();
  schedule_all(0, 50);
  EXPECT_EQ(trial_log(1).size(), 1u);
  control->reset();
  schedule_all(2, 7);
  EXPECT_EQ(trial_log(2).size(), 1u);
}

TEST_F(Workbench, TheMethodIsReadAgainAfterEveryRun) {
  control->start();
  // "Náhodně" until the second run has been scored, then "Termín".
  view.method_fn = [this] { return control->attempt() <= 2 ? 3 : 0; };
  view.repetitions_ = 10;
  view.param_ = 0;
  control->schedule();
  EXPECT_EQ(trial_log(1).size(), 2u);
}

struct NumberingCase {
  const char* name;
  std::vector<int> existing;
  const char* created;
};

TEST_F(Workbench, TrialLogNumberIsOneAboveTheHighestThatOpens) {
  const NumberingCase cases[] = {
      {"none yet", {}, "vysl/OptPrub001.txt"},
      {"001 to 005", {1, 2, 3, 4, 5}, "vysl/OptPrub006.txt"},
      {"gaps are not filled", {3, 10}, "vysl/OptPrub011.txt"},
      {"only 000", {0}, "vysl/OptPrub001.txt"},
      {"999 wraps to 000", {999, 0}, "vysl/OptPrub000.txt"},
  };
  for (const NumberingCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "vysl");
    fs::create_directories(dir / "vysl");
    for (int n : c.existing) std::ofstream(dir / logs::trial_log_name(n)) << "old\r\n";
    logs::TrialLog log;
    log.open(dir);
    EXPECT_EQ(log.name(), c.created);
    log.write_line("    1    7 9999");
    log.close();
    EXPECT_EQ(read_file(dir / c.created), "    1    7 9999\r\n");  // truncated, then written
  }
}

TEST_F(Workbench, MissingTrialLogFolderEndsTheRequestBeforeItsFirstRun) {
  control->start();
  fs::remove_all(dir / "vysl");
  schedule_all(3, 5);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0], "vysl/OptPrub001.txt: Soubor nebo složka neexistuje");
  EXPECT_FALSE(view.schedule_enabled);
  for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
    ASSERT_FALSE(control->pool().state(slot).visible) << slot;
  }
  EXPECT_FALSE(fs::exists(dir / "Operace.opt"));
  EXPECT_FALSE(control->quality_label().visible);

  // The history file was let go: the next request can open it again.
  fs::create_directories(dir / "vysl");
  control->reset();
  schedule_all(0, 1);
  EXPECT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(trial_log(1).size(), 1u);
}

TEST_F(Workbench, FailedSaveEndsTheRequestAndKeepsWhatWasLogged) {
  control->start();
  fs::create_directories(dir / "Operace.opt/x");  // the save cannot replace it
  view.history_ = true;
  schedule_all(3, 5);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].rfind("Operace.opt", 0), 0u) << view.boxes[0];
  EXPECT_EQ(trial_log(1).size(), 1u);  // run 1 was logged before its save
  const std::vector<std::string> history = lines_of(read_file(dir / "rozvrh.prn"));
  EXPECT_EQ(history.back().rfind("Pokus: 0001", 0), 0u) << history.back();

  for (const auto& entry : fs::directory_iterator(dir)) {  // nothing of the save left behind
    const std::string leaf = entry.path().filename().string();
    if (leaf != ".vestra-lock") {
      EXPECT_NE(leaf.rfind(".vestra-", 0), 0u) << entry.path();
    }
  }
  fs::remove_all(dir / "Operace.opt");
  control->reset();
  schedule_all(0, 1);
  EXPECT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(trial_log(2).size(), 1u);
}

TEST_F(Workbench, MissingHistoryFileStopsTheRequestBeforeAnythingIsScheduled) {
  control->start();
  fs::remove(dir / "rozvrh.prn");
  schedule_all(3, 4);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0], "rozvrh.prn: Soubor nebo složka neexistuje");
  EXPECT_FALSE(view.schedule_enabled);
  EXPECT_FALSE(fs::exists(dir / "vysl/OptPrub001.txt"));
  EXPECT_EQ(visible(ElementKind::kScheduledOperation), 0);

  control->reset();
  EXPECT_TRUE(view.schedule_enabled);
  control->start();
  EXPECT_EQ(read_file(dir / "rozvrh.prn"), kHeader);
}

TEST_F(Workbench, OnePartIsScheduledByHandOnceThenMarkedDone) {
  control->start();
  view.param_ = 2;
  control->schedule();
  EXPECT_TRUE(view.boxes.empty()) << view.boxes[0];
  shop::ShopData& shop = control->shop();
  EXPECT_EQ(shop.parts[2].nextOp()[0], '0');
  for (int j = 5; j <= 8; ++j) {  // D02's operations
    EXPECT_NE(shop.operations[j].end().str(), "000") << j;
  }
  EXPECT_EQ(shop.operations[1].end().str(), "000");
  EXPECT_EQ(visible(ElementKind::kScheduledOperation), 4);
  EXPECT_FALSE(fs::exists(dir / "vysl/OptPrub001.txt"));  // no trial log for one part

  // Asked again without a reload: nothing more is scheduled.
  control->schedule();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0],
            "D\xEDl je ji\x9E rozvr\x9E"
            "en");
  EXPECT_EQ(visible(ElementKind::kScheduledOperation), 4);
  EXPECT_EQ(read_file(dir / "rozvrh.prn"), kHeader);
}

TEST_F(Workbench, HandSchedulingTracesFoundOperationsOnlyWhileWatching) {
  control->start();
  view.param_ = 3;
  view.history_ = true;
  control->schedule();
  std::vector<std::string> lines = lines_of(read_file(dir / "rozvrh.prn"));
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[2].rfind("rozvrhni_operaci:Nalezen stroj ", 0), 0u) << lines[2];
  for (const std::string& l : lines) EXPECT_EQ(l.find("TForm1"), std::string::npos);

  // With "Sledovat" too, each line is on disk before its box is shown.
  control->start();
  view.param_ = 1;
  view.watching_ = true;
  view.on_box = [&](std::string_view text) {
    const std::string history = read_file(dir / "rozvrh.prn");
    EXPECT_EQ(history.substr(history.size() - text.size() - 2), std::string(text) + "\r\n");
  };
  control->schedule();
  lines = lines_of(read_file(dir / "rozvrh.prn"));
  EXPECT_EQ(lines[2], "TForm1.btnRozvrhClick: Nalezena operace D01 1 SOU 09");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            std::vector<std::string>(view.boxes.begin(), view.boxes.end()));
}

TEST_F(Workbench, PartAlreadyDoneInTheFileIsNotScheduled) {
  std::string parts = read_file(dir / "Dily.txt");
  parts[parts.find("D03 048 1") + 8] = '0';
  std::ofstream(dir / "Dily.txt", std::ios::binary) << parts;
  control->start();
  view.param_ = 3;
  control->schedule();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0],
            "D\xEDl je ji\x9E rozvr\x9E"
            "en");
  EXPECT_EQ(visible(ElementKind::kScheduledOperation), 0);
}

TEST_F(Workbench, TextMatchingNoItemSchedulesNothing) {
  control->start();
  const shop::ShopData before = control->shop();
  view.param_ = -1;
  control->schedule();
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_FALSE(view.schedule_enabled);
  EXPECT_EQ(std::memcmp(&before, &control->shop(), sizeof before), 0);
  EXPECT_EQ(visible(ElementKind::kScheduledOperation), 0);
}

TEST_F(Workbench, RestoreShowsTheSavedScheduleOnItsRows) {
  control->start();
  schedule_all(0, 1);
  const std::string saved = read_file(dir / "Operace.opt");
  ASSERT_EQ(saved.size(), 41u * 29);

  view.watching_ = true;
  control->restore_best();
  ASSERT_EQ(view.boxes.size(), 41u);
  EXPECT_EQ(view.boxes[0], "Zobrazena operace 01 Pracoviste " + saved.substr(25, 2));
  EXPECT_EQ(view.boxes[40], "Zobrazena operace 41 Pracoviste " + saved.substr(40 * 29 + 25, 2));
  EXPECT_FALSE(control->quality_label().visible);
  EXPECT_EQ(read_file(dir / "rozvrh.prn"), kHeader);
  EXPECT_EQ(visible(ElementKind::kScheduledOperation), 41);
  for (int i = 1; i <= 41; ++i) {
    const shop::TOperation& op = control->shop().operations[i];
    ASSERT_EQ(std::string(op.bytes.begin(), op.bytes.end()), saved.substr((i - 1) * 29, 29));
    const chart::LabelState& bar = control->pool().state(97 + i);
    EXPECT_EQ(bar.top, 25 * shop::digits_to_int(op.workplace(), 2) + 18);
    EXPECT_EQ(bar.left, 100 + 8 * shop::digits_to_int(op.start(), 3));
  }
}

TEST_F(Workbench, RestoreFromAShortFileDrawsWhatItReadThenFails) {
  control->start();
  schedule_all(0, 1);
  fs::resize_file(dir / "Operace.opt", 12 * 29 + 5);
  control->restore_best();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].rfind("Operace.opt: ", 0), 0u) << view.boxes[0];
  EXPECT_EQ(read_file(dir / "rozvrh.prn"), kHeader);  // the initialisation ran first
  // Twelve operations restored into the slots after the static layers; the
  // initialisation freed the pool without hiding it, so the bars of the last
  // request after them still show.
  EXPECT_TRUE(control->pool().taken(97 + 12));
  EXPECT_FALSE(control->pool().taken(97 + 13));
  EXPECT_TRUE(control->pool().state(97 + 13).visible);

  fs::remove(dir / "Operace.opt");
  control->restore_best();
  ASSERT_EQ(view.boxes.size(), 2u);
  EXPECT_EQ(view.boxes[1], "Operace.opt: Soubor nebo složka neexistuje");
  EXPECT_FALSE(control->pool().taken(98));
  EXPECT_EQ(visible(ElementKind::kCapacity), 27);
}

TEST_F(Workbench, ResetClearsTheRequestsLabelsAndLeavesTheHistoryAlone) {
  control->start();
  view.history_ = true;
  schedule_all(0, 1);
  const std::string history = read_file(dir / "rozvrh.prn");
  EXPECT_GT(history.size(), std::string(kHeader).size());
  control->reset();
  EXPECT_EQ(visible(ElementKind::kScheduledOperation), 0);
  EXPECT_FALSE(control->quality_label().visible);
  EXPECT_TRUE(view.schedule_enabled);
  EXPECT_EQ(read_file(dir / "rozvrh.prn"), history);
}

TEST_F(Workbench, ShopFileRemovedDuringARequestEndsItAndResetRecovers) {
  control->start();
  // The method is read in every iteration and after every run; pull a shop
  // file away once run 2 has been scored, before run 3 reloads the shop.
  int reads = 0;
  view.method_fn = [&] {
    if (control->attempt() == 3 && ++reads == 1) fs::remove(dir / "Kapacity.txt");
    return 3;
  };
  schedule_all(3, 50);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0], "Kapacity.txt: Soubor nebo složka neexistuje");
  EXPECT_EQ(trial_log(1).size(), 2u);
  EXPECT_FALSE(view.schedule_enabled);

  view.method_fn = nullptr;
  fs::copy(fs::path(SAMPLE_SHOP) / "Kapacity.txt", dir / "Kapacity.txt");
  control->reset();
  EXPECT_EQ(view.boxes.size(), 1u);
  EXPECT_TRUE(view.schedule_enabled);
  EXPECT_EQ(visible(ElementKind::kCapacity), 27);
  schedule_all(0, 1);
  EXPECT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(trial_log(2).size(), 1u);
}

// Runs `body` in a child process without write rights to the test folder (as root the
// child gives up its rights first, since root writes anywhere). Returns what
// the child reports; an empty text means every check held.
std::string in_read_only_folder(const std::function<std::string()>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string result;
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      result = "cannot drop root rights";
    } else {
      result = body();
    }
    (void)!::write(pipe_fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string result;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return result;
}

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    names.push_back(entry.path().lexically_relative(dir).string() + " " +
                    std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Workbench, ReadOnlyFolderGivesClearErrorsAndNoPartialFiles) {
  control->start();
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    fs::permissions(entry.path(),
                    entry.is_directory()
                        ? fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec
                        : fs::perms::owner_read | fs::perms::others_read);
  }
  fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const std::vector<std::string> before = listing(dir);

  const std::string failures = in_read_only_folder([&] {
    FakeView child_view;
    workbench::Controller child(child_view, dir);
    std::string report;
    const auto expect_box = [&](const std::string& expected) {
      const std::string got = child_view.boxes.empty() ? "<no box>" : child_view.boxes.back();
      if (got != expected) report += "expected \"" + expected + "\", got \"" + got + "\"\n";
      child_view.boxes.clear();
    };
    child.start();
    expect_box("rozvrh.prn: Chybí oprávnění");
    child.schedule();  // "Vše", one run: the history file cannot be opened
    expect_box("rozvrh.prn: Chybí oprávnění");
    child.reset();
    if (!child_view.boxes.empty()) report += "reset failed: " + child_view.boxes.back() + "\n";
    child.restore_best();
    expect_box("rozvrh.prn: Chybí oprávnění");
    return report;
  });
  EXPECT_EQ(failures, "");
  EXPECT_EQ(listing(dir), before);
}

// Moving the working folder: a folder without a shop yet shows an empty
// chart without a box; one without rozvrh.prn gets the whole initialisation.
TEST_F(Workbench, OpenFolderShowsTheShopThereOrAnEmptyChart) {
  control->start();
  schedule_all(0, 1);
  const fs::path empty = dir / "nova";
  fs::create_directories(empty);
  control->open_folder(empty);
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(control->dir(), empty);
  EXPECT_EQ(visible(ElementKind::kScheduledOperation) + visible(ElementKind::kMachine), 0);
  EXPECT_FALSE(control->quality_label().visible);
  EXPECT_TRUE(control->shop_check().error.has_value());
  EXPECT_EQ(control->shop().operations.count, 0);

  for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"})
    fs::copy_file(dir / name, empty / name);
  control->open_folder(empty);
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(read_file(empty / "rozvrh.prn"), kHeader);
  EXPECT_EQ(visible(ElementKind::kMachine), 9);
  EXPECT_FALSE(control->shop_check().error.has_value());
}

// Five parts on two millers of one group (FRE-01, FRE-02) and a lathe
// (SOU-01), with the plan a search kept in Operace.opt: D01 to D03 and D04.1
// placed, D04.2 and D05 not.
class RestoredPlan : public Workbench {
 protected:
  void SetUp() override { make(RESTORED_PLAN); }

  // A bar of the chart: its machine row, its times, and the operation it names.
  struct Bar {
    int row, start, end;
    std::string name;
  };
  std::vector<Bar> bars() const {
    std::vector<Bar> found;
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      const chart::LabelState& s = control->pool().state(slot);
      // A restored operation that was never placed is drawn without width at
      // row 0: nothing to see.
      if (!s.visible || s.kind != ElementKind::kScheduledOperation || s.width == 0) continue;
      // hint: "D03.1/FRE/000-012/12"
      found.push_back({(s.top - 18) / 25, std::stoi(s.hint.substr(10, 3)),
                       std::stoi(s.hint.substr(14, 3)), s.hint.substr(0, 5)});
    }
    return found;
  }
  // Every operation drawn once, and no machine doing two at one time, both in
  // the chart and in the table.
  void expect_one_machine_one_operation() const {
    const std::vector<Bar> drawn = bars();
    for (std::size_t a = 0; a < drawn.size(); ++a) {
      for (std::size_t b = a + 1; b < drawn.size(); ++b) {
        EXPECT_NE(drawn[a].name, drawn[b].name) << "drawn twice";
        if (drawn[a].row == drawn[b].row) {
          EXPECT_TRUE(drawn[a].end <= drawn[b].start || drawn[b].end <= drawn[a].start)
              << drawn[a].name << " and " << drawn[b].name << " on machine " << drawn[a].row;
        }
      }
    }
    const shop::ShopData& shop = control->shop();
    for (int a = 1; a <= shop.operations.used(); ++a) {
      for (int b = a + 1; b <= shop.operations.used(); ++b) {
        const shop::TOperation& x = shop.operations[a];
        const shop::TOperation& y = shop.operations[b];
        if (x.end().str() == "000" || y.end().str() == "000") continue;
        if (x.workplace().str() != y.workplace().str()) continue;
        EXPECT_TRUE(x.end().str() <= y.start().str() || y.end().str() <= x.start().str())
            << a << " and " << b;
      }
    }
  }
  std::string operation(int slot) const {
    const shop::TOperation& op = control->shop().operations[slot];
    return std::string(op.start()) + "-" + std::string(op.end()) + " " +
           std::string(op.workplace());
  }
};

constexpr const char* kPartDone =
    "D\xEDl je ji\x9E rozvr\x9E"
    "en";

// A part asked for by hand after "Obnovit optimální": what the restore placed
// stays, the rest goes after the restored work on each machine.
TEST_F(RestoredPlan, HandRequestAfterARestoreWorksAroundTheRestoredPlan) {
  struct Case {
    int part;
    std::vector<std::string> boxes;                   // "Sledovat" on
    std::vector<std::pair<int, std::string>> placed;  // slot, "start-end machine"
  };
  const std::string found = "TForm1.btnRozvrhClick: Nalezena operace ";
  const Case cases[] = {
      {1, {kPartDone}, {}},
      {3, {kPartDone}, {{5, "000-012 02"}}},  // the part D03 starts at 000: still kept
      {4, {found + "D04 1 FRE 02", found + "D04 2 FRE 06"}, {{7, "008-010 01"}, {8, "010-016 01"}}},
      // FRE-01 is busy until 010, FRE-02 until 017, SOU-01 until 015.
      {5,
       {found + "D05 1 FRE 04", found + "D05 2 SOU 05"},
       {{9, "010-014 01"}, {10, "015-020 03"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    view.watching_ = false;
    control->restore_best();
    ASSERT_TRUE(view.boxes.empty()) << view.boxes[0];
    EXPECT_EQ(control->restored_places().count(), 7u);
    view.watching_ = true;
    view.history_ = true;
    view.param_ = c.part;
    control->schedule();
    // The boxes show only what goes on at this level: placements trace inside.
    std::vector<std::string> top;
    for (const std::string& box : view.boxes)
      if (box.rfind("rozvrhni_operaci", 0) != 0) top.push_back(box);
    EXPECT_EQ(top, c.boxes);
    for (const auto& [slot, place] : c.placed) EXPECT_EQ(operation(slot), place) << slot;
    expect_one_machine_one_operation();
    view.boxes.clear();
  }
}

// Without a restore the files' "000" still means "not placed", whatever the end says.
TEST_F(RestoredPlan, OutsideARestoreAStartOf000IsPlacedWhateverItsEnd) {
  std::string operations = read_file(dir / "Operace.txt");
  operations.replace(operations.find("D05 1 FRE 04 030 000 000"), 24, "D05 1 FRE 04 030 000 007");
  std::ofstream(dir / "Operace.txt", std::ios::binary) << operations;
  control->restore_best();
  control->reset();  // a load: the restore is forgotten
  EXPECT_TRUE(control->restored_places().none());
  view.param_ = 5;
  control->schedule();
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(operation(9), "000-004 01");
}

// Operace.opt saved for other operations is named and not drawn.
TEST_F(RestoredPlan, StaleBestScheduleIsNamedAndNotShown) {
  struct Case {
    const char* edit;  // in Operace.txt: from, to
    const char* to;
    const char* message;  // UTF-8
  };
  const Case cases[] = {
      {"D02 2 FRE 05 030 000 000 00\r\n", "",
       "Operace.opt nepatří k Operace.txt: záznam 4 má díl „D02“, operace 4 v Operace.txt „D03“. "
       "Rozvrh se nezobrazí."},
      {"D01 2 SOU", "D01 3 SOU", "záznam 2 má číslo operace „2“, operace 2 v Operace.txt „3“."},
      {"D03 1 FRE", "D03 1 SOU",
       "záznam 5 má skupinu strojů „FRE“, operace 5 v Operace.txt „SOU“."},
      {"D04 1 FRE 02", "D04 1 FRE 03", "záznam 7 má dobu „02“, operace 7 v Operace.txt „03“."},
  };
  const std::string original = read_file(dir / "Operace.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::ofstream(dir / "Operace.txt", std::ios::binary) << original;
    control->restore_best();  // the plan on show, then the table changes under it
    ASSERT_FALSE(bars().empty());
    std::string edited = original;
    edited.replace(edited.find(c.edit), std::strlen(c.edit), c.to);
    std::ofstream(dir / "Operace.txt", std::ios::binary) << edited;
    view.boxes.clear();
    control->restore_best();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_NE(view.boxes[0].find(shop::cp1250(c.message)), std::string::npos) << view.boxes[0];
    EXPECT_TRUE(bars().empty());
    EXPECT_TRUE(control->restored_places().none());
    shop::ShopData loaded;
    shop::load_shop_files(loaded, dir);
    ASSERT_EQ(loaded.operations.count, control->shop().operations.count);
    for (int i = 1; i <= loaded.operations.used(); ++i)
      EXPECT_EQ(loaded.operations[i].bytes, control->shop().operations[i].bytes) << i;
  }
}

TEST(TextFile, EveryFailureNamesTheFile) {
  logs::TextFile file;
  EXPECT_THROW(file.write_line("x"), shop::IoError);
  file.open("/dev/full", "rozvrh.prn", logs::TextFile::Mode::kAppend);
  file.write_line("Rozvrh");
  try {
    file.close();
    FAIL() << "close of /dev/full succeeded";
  } catch (const shop::IoError& error) {
    EXPECT_EQ(std::string(error.what()), "rozvrh.prn: Na disku není místo");
  }
  EXPECT_FALSE(file.is_open());
}

}  // namespace

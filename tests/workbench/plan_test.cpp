// The figures of the plan on screen, as the controller keeps them after a
// run, a restore and hand scheduling, and what is made of them for the shop
// floor (CSV rows, work lists).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plan/csv_export.h"
#include "plan/figures.h"
#include "plan/work_lists.h"
#include "shop/czech.h"
#include "shop/digits.h"
#include "shop/shop_files.h"
#include "workbench/controller.h"

namespace {

namespace fs = std::filesystem;
using plan::PartState;

struct QuietView : workbench::View {
  int method_ = 0;
  int criterion_ = 0;
  int repetitions_ = 1;
  int param_ = 0;
  std::vector<std::string> boxes;
  int method() const override { return method_; }
  int criterion() const override { return criterion_; }
  bool watching() const override { return false; }
  bool history() const override { return false; }
  int repetitions() const override { return repetitions_; }
  int selected_param() const override { return param_; }
  void set_schedule_enabled(bool) override {}
  void show_message(std::string_view text) override { boxes.emplace_back(text); }
  void show_error(const shop::IoError& error) override { boxes.emplace_back(error.what()); }
};

// Splits at every occurrence of by and keeps empty pieces, so split("a\r\nb\r\n", "\r\n") gives
// {"a", "b", ""}. That trailing empty piece is what the CSV test checks for. The separator must
// not be empty: find would then match at the same position forever.
std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(by, at)) != std::string::npos; at = next + by.size())
    parts.push_back(text.substr(at, next - at));
  parts.push_back(text.substr(at));
  return parts;
}

class Plan : public ::testing::Test {
 protected:
  // Each test runs on its own copy of the sample shop in a fresh temp directory, so files the
  // controller writes there do not reach other tests. The controller is built and started only
  // after the copy is complete.
  void SetUp() override {
    char tmpl[] = "/tmp/plan_test_XXXXXX";
    // mkdtemp overwrites the X's in tmpl in place, so dir is read from tmpl only after the call
    // has succeeded.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::copy(SAMPLE_SHOP, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "vysl");
    control = std::make_unique<workbench::Controller>(view, dir);
    control->start();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Sets the answers the view will give, then asks the controller to schedule. Any message or
  // error box fails the call. Being an ASSERT inside a helper, it returns from the helper only,
  // not from the test.
  void request(int method, int repetitions, int param = 0) {
    view.method_ = method;
    view.repetitions_ = repetitions;
    view.param_ = param;
    control->schedule();
    // The streamed boxes[0] is evaluated only when the assertion fails, which is exactly when
    // boxes holds at least one entry.
    ASSERT_TRUE(view.boxes.empty()) << view.boxes[0];
  }
  // The first number of "Kvalita rozvrhu: NNNN/NNNN".
  int32_t label_score() const {
    const std::string& caption = control->quality_label().caption;
    // Takes exactly four characters after the first ": ", so a caption "Kvalita rozvrhu: 0123/..."
    // yields 123.
    return std::stoi(caption.substr(caption.find(": ") + 2, 4));
  }
  // Sums lateness over every part row, unfinished parts included. Their lateness is counted from
  // the end 999, as the D04 checks show.
  int32_t lateness_sum() const {
    int32_t sum = 0;
    for (const plan::PartFigures& part : control->plan().parts) sum += part.lateness;
    return sum;
  }

  fs::path dir;
  QuietView view;
  std::unique_ptr<workbench::Controller> control;
};

TEST_F(Plan, AfterALongestRunThePartsTableAgreesWithTheScore) {
  EXPECT_EQ(control->plan().source, plan::Source::kNone);
  // Runs method 2 once. In this sample D04 is left unfinished, so its end shows as 999 and its
  // lateness is 999 - 92 = 907.
  request(2, 1);
  const plan::Figures& figures = control->plan();
  ASSERT_EQ(figures.source, plan::Source::kRun);
  ASSERT_EQ(figures.parts.size(), 10u);
  const plan::PartFigures* d04 = figures.part("D04");
  ASSERT_NE(d04, nullptr);
  EXPECT_EQ(d04->state, PartState::kUnfinished);
  EXPECT_EQ(d04->end, 999);
  EXPECT_EQ(d04->lateness, 999 - 92);
  int late = 0;
  for (const plan::PartFigures& part : figures.parts) {
    SCOPED_TRACE(part.id);
    // Late parts carry end - due, which is positive. On-time parts have an end no later than the
    // due date and zero lateness. Unfinished parts are not checked here.
    if (part.state == PartState::kLate) {
      ++late;
      EXPECT_EQ(part.lateness, part.end - part.due);
      EXPECT_GT(part.lateness, 0);
    } else if (part.state == PartState::kOnTime) {
      EXPECT_TRUE(part.has_end);
      EXPECT_LE(part.end, part.due);
      EXPECT_EQ(part.lateness, 0);
    }
  }
  EXPECT_GT(late, 0);
  // With criterion 0 (the view's default), the label's first number, the linear figure and the
  // table's lateness sum must all be the same value.
  EXPECT_EQ(lateness_sum(), label_score());
  EXPECT_EQ(figures.linear, label_score());
  // An operation of D04 is marked unfinished; every placed one has a machine.
  bool d04Marked = false;
  for (const plan::OperationFigures& op : figures.operations) {
    if (op.part_id == "D04" && op.unfinished) d04Marked = true;
    if (op.placed) {
      EXPECT_FALSE(op.machine.empty()) << op.caption();
    }
  }
  EXPECT_TRUE(d04Marked);

  // Reset takes the plan off the screen.
  control->reset();
  EXPECT_EQ(control->plan().source, plan::Source::kNone);
}

TEST_F(Plan, QuadraticScoreIsTheLabels) {
  // Criterion 1 makes the label show the quadratic score, so that is the figure compared.
  view.criterion_ = 1;
  request(0, 1);
  EXPECT_EQ(control->plan().quadratic, label_score());
}

// A restored plan is scored as the run that saved it, unfinished parts and
// all; the CSV export of it reads back to Operace.opt's times.
TEST_F(Plan, RestoredBestScoresAsItsRunAndExportsItsTimes) {
  // A fixed seed makes the 30 repetitions of method 3 repeatable, so the best quality found and
  // the restored plan are the same on every run.
  control->seed_random(7);
  request(3, 30);
  const int32_t best = control->best_quality();
  control->restore_best();
  ASSERT_TRUE(view.boxes.empty()) << view.boxes[0];
  const plan::Figures& figures = control->plan();
  ASSERT_EQ(figures.source, plan::Source::kRestored);
  EXPECT_EQ(figures.linear, best);
  EXPECT_EQ(lateness_sum(), best);

  const std::string csv = plan::csv_of(figures);
  // The export begins with these three bytes before the header line, so splitting starts at offset
  // 3.
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines = split(csv.substr(3), "\r\n");
  ASSERT_EQ(lines.back(), "");  // the last line ends with CR LF too
  lines.pop_back();
  EXPECT_EQ(lines[0],
            "Díl;Operace;Skupina;Stroj;Začátek;Konec;Trvání;Termín operace;Termín dílu;"
            "Zpoždění dílu;Nedokončeno");
  shop::ShopData saved;
  shop::load_shop_files(saved, dir);
  shop::BestScheduleReader reader(dir);
  // One row per used operation plus the header. Operations are indexed from 1, so CSV row o lines
  // up with operation o.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(saved.operations.used()) + 1);
  for (int o = 1; o <= saved.operations.used(); ++o) {
    // Fills operation o with the times saved for the best schedule. Fields 4 and 5 are then
    // compared with them as integers through digits_to_int.
    reader.read(saved.operations[o]);
    const std::vector<std::string> fields = split(lines[static_cast<std::size_t>(o)], ";");
    ASSERT_EQ(fields.size(), 11u) << lines[static_cast<std::size_t>(o)];
    const shop::TOperation& op = saved.operations[o];
    EXPECT_EQ(fields[0], op.partId().str());
    EXPECT_EQ(fields[1], op.opNo().str());
    EXPECT_EQ(std::stoi(fields[4]), shop::digits_to_int(op.start()));
    EXPECT_EQ(std::stoi(fields[5]), shop::digits_to_int(op.end()));
    EXPECT_TRUE(fields[10] == "ano" || fields[10] == "ne");
  }
  reader.close();

  // Work lists: every placed operation once, on its machine, in start order.
  const std::vector<plan::WorkList> lists = plan::work_lists(control->shop(), figures);
  // This sample shop yields nine work lists, the first for FRE-01.
  ASSERT_EQ(lists.size(), 9u);
  EXPECT_EQ(lists[0].machine, "FRE-01");
  std::size_t rows = 0;
  for (const plan::WorkList& list : lists) {
    rows += list.rows.size();
    EXPECT_TRUE(std::is_sorted(list.rows.begin(), list.rows.end(),
                               [](const auto& a, const auto& b) { return a.start < b.start; }));
  }
  // Compares the total of all work-list rows with the number of placed operations.
  EXPECT_EQ(rows, static_cast<std::size_t>(
                      std::count_if(figures.operations.begin(), figures.operations.end(),
                                    [](const plan::OperationFigures& op) { return op.placed; })));
}

TEST_F(Plan, APartByHandLeavesTheOthersUnfinished) {
  // Parameter 3 picks D03 for scheduling by hand with method 0. Only D03 gets placed; every other
  // part must stay unfinished.
  request(0, 1, 3);
  const plan::Figures& figures = control->plan();
  ASSERT_EQ(figures.source, plan::Source::kByHand);
  for (const plan::PartFigures& part : figures.parts) {
    SCOPED_TRACE(part.id);
    if (part.id == "D03") {
      EXPECT_NE(part.state, PartState::kUnfinished);
      // A hand-placed part's lateness is clipped at zero: an end of 40 against a due of 50 gives
      // 0, and an end of 60 gives 10.
      EXPECT_EQ(part.lateness, std::max(0, part.end - part.due));
    } else {
      EXPECT_EQ(part.state, PartState::kUnfinished);
    }
  }
  EXPECT_EQ(figures.linear, lateness_sum());
}

// An operation across a break is held in the machine's intervals on either
// side of it; the gap is no segment.
TEST_F(Plan, SegmentsFollowTheMachinesIntervals) {
  const shop::ShopData& shop = control->shop();  // FRE-01: 000-038, 042-078, 084-115
  using S = plan::Span;
  // Machine 1 is FRE-01. The span 30-50 crosses the break 38-42, so it splits into 30-38 and
  // 42-50.
  EXPECT_EQ(plan::available_segments(shop, 1, 30, 50), (std::vector<S>{{30, 38}, {42, 50}}));
  EXPECT_EQ(plan::available_segments(shop, 1, 10, 20), (std::vector<S>{{10, 20}}));
  // A span lying wholly inside the break has no segment.
  EXPECT_EQ(plan::available_segments(shop, 1, 38, 42), std::vector<S>{});
  // Machine numbers 0 and 11 fall outside the shop's machines and give no segments. A reversed
  // span (20 to 10) gives none either.
  EXPECT_EQ(plan::available_segments(shop, 0, 10, 20), std::vector<S>{});
  EXPECT_EQ(plan::available_segments(shop, 11, 10, 20), std::vector<S>{});
  EXPECT_EQ(plan::available_segments(shop, 1, 20, 10), std::vector<S>{});
}

TEST(PlanText, CsvFieldsAreUtf8AndQuotedWhereNeeded) {
  EXPECT_EQ(shop::utf8_of_cp1250("\x8A\x9E\xE8 D01"), "Šžč D01");
  EXPECT_EQ(shop::utf8_of_cp1250(std::string("\x81", 1)), "\xEF\xBF\xBD");
  plan::Figures figures;
  plan::OperationFigures op;
  op.part_id = "D;1";
  op.op_no = "\"";
  op.group = "\xC8R\xD8";  // ČŘ... in windows-1250
  op.placed = true;
  op.machine = "M 1";
  figures.operations.push_back(op);
  const std::vector<std::string> lines = split(plan::csv_of(figures), "\r\n");
  // A field holding ';' or '"' is wrapped in quotes with inner quotes doubled, so the single quote
  // becomes """". "M 1" stays bare. Unset times print as 0, the two part fields are empty since
  // the figures hold no parts, and a placed operation not marked unfinished ends with "ne".
  EXPECT_EQ(lines[1], "\"D;1\";\"\"\"\";ČRŘ;M 1;0;0;0;0;;;ne");
}

}  // namespace

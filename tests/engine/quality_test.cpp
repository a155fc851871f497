/*
 * Checks how a finished run is scored and recorded. schedule_quality adds up each part's lateness
 * for criterion 0, and otherwise takes the root of the sum of their squares as a whole number. A
 * part counts by the end of its last handed-over operation, or by 999 when it is unfinished.
 * kvalita_rozvrhu then reports the score through a Recorder, whose event list fixes the order of
 * visibility, trace line, trial line, save and shown quality. The failure cases pin what has
 * already changed when the trial line or the save throws.
 */
#include "engine/quality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder.h"

namespace {

using engine_test::fill;
using engine_test::Recorder;

// D01 due 020 and D02 due 030, both with their operations 1 and 2 handed to
// placement (nextOp 3); `end1` and `end2` are the ends of their op 2.
shop::ShopData scored_shop(const char* end1, const char* end2) {
  shop::ShopData shop;
  fill(shop.parts, {"D01 020 3", "D02 030 3"});
  fill(shop.operations, {"D01 1 FRE 05 010 000 090 01", "D01 2 FRE 05 010 000 000 01",
                         "D02 1 FRE 05 010 000 090 01", "D02 2 FRE 05 010 000 000 01"});
  // operations[2] and [4] are the op-2 records of D01 and D02, since fill numbers each table from
  // 1 in order. Op 1 keeps its end 090, which the score must ignore because nextOp 3 makes op 2
  // the last one handed over.
  shop.operations[2].end().set(end1);
  shop.operations[4].end().set(end2);
  return shop;
}

TEST(Quality, LatenessOfTheLastHandedOverOperationOnly) {
  struct Case {
    const char* name;
    const char* end1;
    const char* end2;
    int criterion;
    int32_t quality;
  };
  // Linear: (023-020)+(034-030) = 3+4 = 7. Quadratic: root of 3²+4² = 5. One unit late each gives
  // root 2 ≈ 1.41, shown as 1. An early end (010 against 020) adds nothing rather than -10, so the
  // sum stays 4.
  const Case cases[] = {
      {"on time", "020", "030", 0, 0},
      {"one unit late", "021", "030", 0, 1},
      {"one unit late, quadratic", "021", "030", 1, 1},
      {"linear sum", "023", "034", 0, 7},
      {"quadratic root of 9 + 16", "023", "034", 1, 5},
      {"quadratic, two parts one late each", "021", "031", 1, 1},
      {"early parts do not count against late ones", "010", "034", 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shop::ShopData shop = scored_shop(c.end1, c.end2);
    Recorder host(shop);
    host.criterion_index = c.criterion;
    int32_t quality = -1;
    // 9999 is above every score here, so the record always takes the improvement path; only
    // quality is checked, and -1 would show a score that was never set.
    int32_t best = 9999;
    engine_test::score_and_record(shop, host, engine::Unfinished{}, quality, best);
    EXPECT_EQ(quality, c.quality);
  }
}

// A part is unfinished when the placement gave up on one of its operations
// or its nextOp still names one of them: it counts as ending at 999, whatever
// its records hold, and its last handed-over operation no longer counts.
TEST(Quality, AnUnfinishedPartCountsAsEndingAtTheLastTime) {
  struct Case {
    const char* name;
    int givenUp;          // operation slot, 0 for none
    const char* nextOp1;  // D01's nextOp after the run
    const char* due1;     // D01's due
    int criterion;
    int32_t quality;
  };
  const Case cases[] = {
      {"finished: its last op 023 against 020", 0, "3", "020", 0, 3},
      {"D01's last op given up: 999 - 020", 2, "3", "020", 0, 979},
      {"an earlier op of D01 given up", 1, "3", "020", 0, 979},
      {"D02's last op given up, quadratic: root of 969^2 + 3^2", 4, "3", "020", 1, 969},
      {"D01's op 2 never handed over", 0, "2", "020", 0, 979},
      {"nothing of D01 handed over (op 1 ended at 090 in the file)", 0, "1", "020", 0, 979},
      {"unfinished with due 999 adds nothing", 2, "3", "999", 0, 0},
      {"unfinished with due 950", 0, "2", "950", 0, 49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from D01 ending 023 (3 late) and D02 on time; only D01's nextOp, its due
    // and the given-up slot change. Slot 4 is D02's op 2: 999-030 = 969, and root of 969²+3² ≈
    // 969.005 gives 969.
    shop::ShopData shop = scored_shop("023", "030");
    // parts[1] is D01. nextOp 3 means both of its operations were handed over, while 2 or 1 still
    // names one of them and so leaves the part unfinished.
    shop.parts[1].nextOp().set(c.nextOp1);
    shop.parts[1].due().set(c.due1);
    engine::Unfinished unfinished;
    unfinished.mark(c.givenUp);
    EXPECT_EQ(engine::schedule_quality(shop, unfinished, c.criterion == 0), c.quality);
  }
}

// A part with no operation under its nextOp (none at all, or numbered from
// elsewhere) is finished: scored by the operation one below, if any.
TEST(Quality, APartWhoseNextOpNamesNoneOfItsOperationsIsScoredAsBefore) {
  shop::ShopData shop = scored_shop("020", "030");
  // D03's nextOp 1 names no operation, so the part counts as finished; the operation one below, op
  // 0, does not exist, so it adds nothing despite its due of 010.
  fill(shop.parts, {"D01 020 3", "D02 030 3", "D03 010 1"});  // D03 has no operations
  Recorder host(shop);
  int32_t quality = -1;
  // The starting best comes from shop::kNoBestYet rather than a literal; only the quality is
  // checked.
  int32_t best = shop::kNoBestYet;
  engine_test::score_and_record(shop, host, engine::Unfinished{}, quality, best);
  EXPECT_EQ(quality, 0);
}

// The one walk behind every score: each lateness with its part and end.
TEST(Quality, TheWalkYieldsEveryLatenessWithItsPartAndEnd) {
  shop::ShopData shop = scored_shop("023", "030");
  // D02 with nextOp 2 leaves its op 2 pending, so it is reported at 999 with 999-030 = 969, while
  // D01 gives 023-020 = 3. Each yield is joined into one string so the order is compared too.
  shop.parts[2].nextOp().set("2");
  std::vector<std::string> seen;
  engine::for_each_lateness(shop, engine::Unfinished{}, [&](const engine::Lateness& late) {
    seen.push_back(std::to_string(late.partSlot) + " " + std::to_string(late.end) + " " +
                   std::to_string(late.lateness) + (late.unfinished ? " unfinished" : ""));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"1 23 3", "2 999 969 unfinished"}));
}

TEST(Quality, ImprovementIsLoggedSavedAndShown) {
  shop::ShopData shop = scored_shop("023", "034");
  Recorder host(shop);
  int32_t quality = -1;
  int32_t best = 9999;

  // 7 beats 9999, so best drops to 7 and the attempt moves from 1 to 2. The events run: visible,
  // trace line with the old best, trial line, save, a second trace line, then the shown quality
  // with the attempt that saved it. The trial line pads attempt, quality and old best to five
  // columns each.
  engine_test::score_and_record(shop, host, engine::Unfinished{}, quality, best);

  EXPECT_EQ(best, 7);
  EXPECT_EQ(host.attempt_counter, 2);
  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "visible 1",
                             "T Pokus: 0001 Kvalita: 0007 MinKvalita: 9999",
                             "trial     1    7 9999",
                             "save",
                             "T rozvrhni_vseUlo\x9E"
                             "ena varianta 0001",
                             "quality 7 7 best attempt 1",
                         }));
}

TEST(Quality, AnEqualScoreIsNotSaved) {
  shop::ShopData shop = scored_shop("023", "034");
  Recorder host(shop);
  host.attempt_counter = 4;
  int32_t quality = -1;
  int32_t best = 7;

  // 7 against 7 is no improvement: nothing is saved and the shown quality has no best attempt, yet
  // the trial line is still written and the attempt still advances from 4 to 5. actions() drops
  // trace lines, so they are not checked here.
  engine_test::score_and_record(shop, host, engine::Unfinished{}, quality, best);

  EXPECT_EQ(best, 7);
  EXPECT_EQ(host.attempt_counter, 5);
  EXPECT_EQ(host.actions(), (std::vector<std::string>{
                                "visible 1",
                                "trial     4    7    7",
                                "quality 7 7",
                            }));
}

TEST(Quality, BigNumbersShowTheirLastFourDigitsButFillTheTrialLine) {
  shop::ShopData shop = scored_shop("020", "030");
  Recorder host(shop);
  host.attempt_counter = 123456;
  int32_t quality = -1;
  int32_t best = 12345;

  // Attempt 123456 and best 12345 show as 3456 and 2345 in the trace lines, while the trial line
  // keeps them whole. 123456 overruns its five columns, and 12345 fills its own exactly, so it
  // runs into the quality 0 as 012345.
  engine_test::score_and_record(shop, host, engine::Unfinished{}, quality, best);

  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "visible 1",
                             "T Pokus: 3456 Kvalita: 0000 MinKvalita: 2345",
                             "trial 123456    012345",
                             "save",
                             "T rozvrhni_vseUlo\x9E"
                             "ena varianta 3456",
                             "quality 0 0 best attempt 123456",
                         }));
}

TEST(Quality, AFailedTrialLineLeavesBestAndAttempt) {
  shop::ShopData shop = scored_shop("023", "034");
  Recorder host(shop);
  host.fail_trial = true;
  int32_t quality = -1;
  int32_t best = 9999;

  // The trial line throws after the score is in quality, but before best or the attempt change;
  // among the actions only the visibility event was recorded.
  EXPECT_THROW(engine_test::score_and_record(shop, host, engine::Unfinished{}, quality, best),
               shop::IoError);

  EXPECT_EQ(quality, 7);
  EXPECT_EQ(best, 9999);
  EXPECT_EQ(host.attempt_counter, 1);
  EXPECT_EQ(host.actions(), std::vector<std::string>{"visible 1"});
}

TEST(Quality, AFailedSaveLeavesBestLoweredAndAttemptNotAdvanced) {
  shop::ShopData shop = scored_shop("023", "034");
  Recorder host(shop);
  host.fail_save = true;
  int32_t quality = -1;
  int32_t best = 9999;

  // The save throws after best was lowered to 7 and the trial line written, but before the attempt
  // advances. lines holds just the first trace line, so the one written after a save never comes.
  EXPECT_THROW(engine_test::score_and_record(shop, host, engine::Unfinished{}, quality, best),
               shop::IoError);

  EXPECT_EQ(best, 7);
  EXPECT_EQ(host.attempt_counter, 1);
  EXPECT_EQ(host.actions(), (std::vector<std::string>{"visible 1", "trial     1    7 9999"}));
  EXPECT_EQ(host.lines.size(), 1u);
}

}  // namespace

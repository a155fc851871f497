#include "engine/quality.h"

#include <gtest/gtest.h>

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
    int32_t best = 9999;
    engine::kvalita_rozvrhu(shop, host, engine::Unfinished{}, quality, best);
    EXPECT_EQ(quality, c.quality);
  }
}

// An operation the placement gave up on counts as ending at 999, whatever its
// record holds; only the operations the scoring looks at are affected.
TEST(Quality, GivenUpOperationsCountAsEndingAtTheLastTime) {
  struct Case {
    const char* name;
    int givenUp;  // operation slot, 0 for none
    int criterion;
    int32_t quality;
  };
  const Case cases[] = {
      {"none given up", 0, 0, 0},
      {"D01's last op: 999 - 020", 2, 0, 979},
      {"D02's last op, quadratic: root of 969^2", 4, 1, 969},
      {"an earlier op of D01 does not count", 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const shop::ShopData shop = scored_shop("000", "000");  // record ends read as on time
    engine::Unfinished unfinished;
    unfinished.mark(c.givenUp);
    EXPECT_EQ(engine::schedule_quality(shop, unfinished, c.criterion == 0), c.quality);
  }
}

TEST(Quality, APartNotAdvancedLooksBelowItsNextOp) {
  shop::ShopData shop = scored_shop("020", "030");
  shop.parts[1].nextOp().set("1");  // nothing handed over: looks for op "0", finds none
  shop.parts[2].nextOp().set("2");  // op 1 ended at 090 in the file
  Recorder host(shop);
  int32_t quality = -1;
  int32_t best = 9999;
  engine::kvalita_rozvrhu(shop, host, engine::Unfinished{}, quality, best);
  EXPECT_EQ(quality, 60);
}

TEST(Quality, ImprovementIsLoggedSavedAndShown) {
  shop::ShopData shop = scored_shop("023", "034");
  Recorder host(shop);
  int32_t quality = -1;
  int32_t best = 9999;

  engine::kvalita_rozvrhu(shop, host, engine::Unfinished{}, quality, best);

  EXPECT_EQ(best, 7);
  EXPECT_EQ(host.attempt_counter, 2);
  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "visible 1",
                             "T Pokus: 0001 Kvalita: 0007 MinKvalita: 9999",
                             "trial     1    7 9999",
                             "save",
                             "T rozvrhni_vseUlo\x9E"
                             "ena varianta 0001",
                             "hint Nejlep\x9A\xED pokus: 0001",
                             "caption Kvalita rozvrhu: 0007/0007",
                         }));
}

TEST(Quality, AnEqualScoreIsNotSaved) {
  shop::ShopData shop = scored_shop("023", "034");
  Recorder host(shop);
  host.attempt_counter = 4;
  int32_t quality = -1;
  int32_t best = 7;

  engine::kvalita_rozvrhu(shop, host, engine::Unfinished{}, quality, best);

  EXPECT_EQ(best, 7);
  EXPECT_EQ(host.attempt_counter, 5);
  EXPECT_EQ(host.actions(), (std::vector<std::string>{
                                "visible 1",
                                "trial     4    7    7",
                                "caption Kvalita rozvrhu: 0007/0007",
                            }));
}

TEST(Quality, BigNumbersShowTheirLastFourDigitsButFillTheTrialLine) {
  shop::ShopData shop = scored_shop("020", "030");
  Recorder host(shop);
  host.attempt_counter = 123456;
  int32_t quality = -1;
  int32_t best = 12345;

  engine::kvalita_rozvrhu(shop, host, engine::Unfinished{}, quality, best);

  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "visible 1",
                             "T Pokus: 3456 Kvalita: 0000 MinKvalita: 2345",
                             "trial 123456    012345",
                             "save",
                             "T rozvrhni_vseUlo\x9E"
                             "ena varianta 3456",
                             "hint Nejlep\x9A\xED pokus: 3456",
                             "caption Kvalita rozvrhu: 0000/0000",
                         }));
}

TEST(Quality, AFailedTrialLineLeavesBestAndAttempt) {
  shop::ShopData shop = scored_shop("023", "034");
  Recorder host(shop);
  host.fail_trial = true;
  int32_t quality = -1;
  int32_t best = 9999;

  EXPECT_THROW(engine::kvalita_rozvrhu(shop, host, engine::Unfinished{}, quality, best),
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

  EXPECT_THROW(engine::kvalita_rozvrhu(shop, host, engine::Unfinished{}, quality, best),
               shop::IoError);

  EXPECT_EQ(best, 7);
  EXPECT_EQ(host.attempt_counter, 1);
  EXPECT_EQ(host.actions(), (std::vector<std::string>{"visible 1", "trial     1    7 9999"}));
  EXPECT_EQ(host.lines.size(), 1u);
}

}  // namespace

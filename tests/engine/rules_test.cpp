/*
 * Checks the four selection rules one call at a time. Each test builds small tables, asks a rule
 * for machine slot 1 with a fresh RunIndex, and compares the chosen operation and part slots, the
 * deadline and predecessor end as text, and the trace lines written through a Recorder. The
 * earliest-deadline rule traces every next operation of every part; the other rules trace only
 * those of the machine's group. The random rule draws once among at most ten candidates. A result
 * carrying deadline 999 stands for no choice.
 */
#include "engine/rules.h"

#include <gtest/gtest.h>

#include "recorder.h"

namespace {

using engine_test::fill;
using engine_test::Recorder;

// The rule's Choice with its deadline and predecessor end turned into strings, so expectations can
// be written as text.
struct Result {
  int operationIndex = -1;
  int partIndex = -1;
  std::string chosenDeadline;
  std::string predecessorEnd;
};

// The rule asked as a run asks it, with the run's index of these tables.
Result ask(engine::Rule rule, const shop::ShopData& shop, Recorder& host, int machineIndex) {
  const engine::Choice choice = rule(shop, engine::RunIndex(shop), host, machineIndex);
  return {choice.operationIndex, choice.partIndex, std::string(engine::text(choice.chosenDeadline)),
          std::string(engine::text(choice.predecessorEnd))};
}

// D01 waits with op 1 (FRE 07, deadline 030); D02 has done op 1 (ended 005)
// and waits with op 2 (FRE 12, deadline 030); D03 waits with op 1 on SOU.
shop::ShopData three_parts() {
  shop::ShopData shop;
  fill(shop.parts, {"D01 050 1", "D02 050 2", "D03 050 1"});
  // Slot 2 is D02's op 1, ended at 005, so D02's next operation (slot 3) has predecessor end 005.
  // Slot 4 is on SOU and is never a candidate for FRE-01, which is machine slot 1.
  fill(shop.operations, {"D01 1 FRE 07 030 000 000 00", "D02 1 FRE 05 010 000 005 01",
                         "D02 2 FRE 12 030 000 000 00", "D03 1 SOU 03 005 000 000 00"});
  fill(shop.machines, {"FRE-01    000", "SOU-01    000"});
  return shop;
}

TEST(SelectionRules, EarliestDeadlineTracesEveryNextOperationAndKeepsTheFirstOfATie) {
  shop::ShopData shop = three_parts();
  Recorder host(shop);

  // D01 (slot 1) and D02 (slot 3) both have deadline 030, and the first in part order wins. Each
  // line gives the candidate's op number, machine, part, op, group and predecessor end, blank for
  // a first operation; every line is 84 characters, so the fields have fixed widths.
  const Result r = ask(engine::operace_s_nejdrivejsim_terminem, shop, host, 1);

  EXPECT_EQ(r.operationIndex, 1);
  EXPECT_EQ(r.partIndex, 1);
  EXPECT_EQ(r.chosenDeadline, "030");
  EXPECT_EQ(r.predecessorEnd, "   ");
  const std::string p = "operace_s_nejdrivejsim_terminem: Aktualni operace ";
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            p + "1FRE-01    D01 1 FRE predchozi    ",
                            p + "2FRE-01    D02 2 FRE predchozi 005",
                            p + "1FRE-01    D03 1 SOU predchozi    ",
                        }));
  for (const auto& line : host.lines) EXPECT_EQ(line.size(), 84u);
}

TEST(SelectionRules, ShortestTracesTheRunningBestAfterEachCandidate) {
  shop::ShopData shop = three_parts();
  Recorder host(shop);

  // Only FRE candidates are traced. After D01 the running minimum is 07, and D02's 12 does not
  // lower it, so slot 1 is kept; each line is 91 characters.
  const Result r = ask(engine::operace_nejkratsi, shop, host, 1);

  EXPECT_EQ(r.operationIndex, 1);
  EXPECT_EQ(r.chosenDeadline, "030");
  const std::string p = "operace_nejkratsi: Aktualni operace ";
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            p + "1FRE-01    D01 1 FRE predchozi     mindelka 07 delka 07",
                            p + "2FRE-01    D02 2 FRE predchozi 005 mindelka 07 delka 12",
                        }));
  for (const auto& line : host.lines) EXPECT_EQ(line.size(), 91u);
}

TEST(SelectionRules, LongestUsesTheShortestRulesPrefixAndTheRunningMaximum) {
  shop::ShopData shop = three_parts();
  Recorder host(shop);

  // The longest rule writes its lines under the shortest rule's name. Its running value climbs
  // from 07 to 12, so D02's op 2 (slot 3) wins and brings its predecessor end 005.
  const Result r = ask(engine::operace_nejdelsi, shop, host, 1);

  EXPECT_EQ(r.operationIndex, 3);
  EXPECT_EQ(r.partIndex, 2);
  EXPECT_EQ(r.chosenDeadline, "030");
  EXPECT_EQ(r.predecessorEnd, "005");
  const std::string p = "operace_nejkratsi: Aktualni operace ";
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            p + "1FRE-01    D01 1 FRE predchozi     mindelka 07 delka 07",
                            p + "2FRE-01    D02 2 FRE predchozi 005 mindelka 12 delka 12",
                        }));
}

TEST(SelectionRules, RandomDrawsAmongTheCandidatesTheLastIncluded) {
  shop::ShopData shop = three_parts();
  for (int draw : {0, 1}) {
    Recorder host(shop);
    host.draws = {draw};
    // Two candidates lead to random_below(2), made after both trace lines. Draw 0 picks the first
    // (slot 1) and draw 1 the last (slot 3), so the range covers every candidate.
    const Result r = ask(engine::operace_s_nahodnym_terminem, shop, host, 1);
    EXPECT_EQ(r.operationIndex, draw == 0 ? 1 : 3);
    EXPECT_EQ(r.partIndex, draw == 0 ? 1 : 2);
    EXPECT_EQ(r.predecessorEnd, draw == 0 ? "   " : "005");
    const std::string p = "operace_s_nahodnym_terminem: Aktualni operace ";
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "T " + p + "1FRE-01    D01 1 FRE predchozi    ",
                               "T " + p + "2FRE-01    D02 2 FRE predchozi 005",
                               "random 2",
                           }));
    for (const auto& line : host.lines) EXPECT_EQ(line.size(), 80u);
  }
}

TEST(SelectionRules, RandomCandidateListIgnoresCandidatesPastTen) {
  shop::ShopData shop;
  fill(shop.parts, {"D01 050 1"});
  fill(shop.operations, {});
  // Twelve identical records, all op 1 of D01, so each is a candidate of the one part.
  for (int i = 1; i <= 12; ++i) {
    engine_test::put(shop.operations[++shop.operations.count], "D01 1 FRE 05 010 000 000 00");
  }
  fill(shop.machines, {"FRE-01    000"});
  Recorder host(shop);
  host.draws = {9};

  const Result r = ask(engine::operace_s_nahodnym_terminem, shop, host, 1);

  // All twelve candidates are traced, but the draw is only over 10, and draw 9 picks slot 10, the
  // last one kept.
  EXPECT_EQ(host.lines.size(), 12u);  // every candidate is still traced
  EXPECT_EQ(host.actions(), std::vector<std::string>{"random 10"});
  EXPECT_EQ(r.operationIndex, 10);
}

struct NoChoiceCase {
  const char* name;
  engine::Rule rule;
  const char* operation;
};

TEST(SelectionRules, SentinelValuesAreNeverChosen) {
  // Each case has one operation that its rule passes over: deadline 999, duration 99 for shortest,
  // 00 for longest, or a group other than FRE-01's. The result then carries deadline 999 and a
  // blank predecessor end, and no random draw is made.
  const NoChoiceCase cases[] = {
      {"deadline 999", engine::operace_s_nejdrivejsim_terminem, "D01 1 FRE 05 999 000 000 00"},
      {"duration 99", engine::operace_nejkratsi, "D01 1 FRE 99 010 000 000 00"},
      {"duration 00", engine::operace_nejdelsi, "D01 1 FRE 00 010 000 000 00"},
      {"other group", engine::operace_s_nahodnym_terminem, "D01 1 SOU 05 010 000 000 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shop::ShopData shop;
    fill(shop.parts, {"D01 050 1"});
    fill(shop.operations, {c.operation});
    fill(shop.machines, {"FRE-01    000"});
    Recorder host(shop);

    const Result r = ask(c.rule, shop, host, 1);

    EXPECT_EQ(r.operationIndex, 1);
    EXPECT_EQ(r.partIndex, 1);
    EXPECT_EQ(r.chosenDeadline, "999");
    EXPECT_EQ(r.predecessorEnd, "   ");
    EXPECT_TRUE(host.actions().empty());
  }
}

TEST(SelectionRules, AChosenOperationWithDeadline999ReadsAsNoChoice) {
  shop::ShopData shop;
  fill(shop.parts, {"D01 050 1", "D02 050 1"});
  fill(shop.operations, {"D01 1 FRE 09 010 000 000 00", "D02 1 FRE 04 999 000 000 00"});
  fill(shop.machines, {"FRE-01    000"});
  Recorder host(shop);

  // The shortest rule does not skip deadline 999 itself: D02's 04 beats D01's 09, so slot 2 is
  // chosen, and its deadline 999 makes the result read like the no-choice one above.
  const Result r = ask(engine::operace_nejkratsi, shop, host, 1);

  EXPECT_EQ(r.operationIndex, 2);
  EXPECT_EQ(r.chosenDeadline, "999");
  EXPECT_EQ(r.predecessorEnd, "   ");
}

TEST(SelectionRules, EqualDurationsKeepTheCandidateOfTheFirstPart) {
  shop::ShopData shop;
  // Part slot 1 is D02, whose operation sits in slot 2. With equal durations 05, both rules keep
  // that operation, so candidates follow the part table rather than the operation table, and a tie
  // keeps the earlier part.
  fill(shop.parts, {"D02 050 1", "D01 050 1"});
  fill(shop.operations, {"D01 1 FRE 05 010 000 000 00", "D02 1 FRE 05 020 000 000 00"});
  fill(shop.machines, {"FRE-01    000"});
  for (engine::Rule rule : {engine::operace_nejkratsi, engine::operace_nejdelsi}) {
    Recorder host(shop);
    const Result r = ask(rule, shop, host, 1);
    EXPECT_EQ(r.operationIndex, 2);  // part slot 1 is D02
    EXPECT_EQ(r.partIndex, 1);
  }
}

}  // namespace

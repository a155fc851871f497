/*
 * Runs whole schedules with rozvrhni_vse, records each with kvalita_rozvrhu through a Recorder,
 * then checks the placement order, the rewritten records, the machine free times, each part's
 * nextOp and the score. The method is read from the host at every iteration, so a queue of methods
 * can switch the rule during a run. The cases pin method 0 as earliest deadline, 1 as shortest, 2
 * as longest and 3 as random. They also cover when nothing more gets placed: an operation chosen
 * with deadline 999, a method outside 0..3, no machines, a given-up placement, and a trace line
 * that throws.
 */
#include "engine/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "recorder.h"
#include "shop/digits.h"
#include "shop/shop_files.h"

namespace {

using engine_test::fill;
using engine_test::Recorder;

struct RunResult {
  // quality is -1 until the run sets it; best starts at 9999, above any score these shops give, so
  // each run is recorded as an improvement.
  int32_t quality = -1;
  int32_t best = 9999;
};

RunResult run(shop::ShopData& shop, Recorder& host) {
  RunResult r;
  engine_test::run_and_record(shop, host, r.quality, r.best);
  return r;
}

TEST(ScheduleAllRun, TwoPartsByDeadlineLikeTheHistoryShows) {
  shop::ShopData shop;
  shop::load_shop_files(shop, ENGINE_DATA "/two_parts");
  Recorder host(shop);

  // The trace must match the stored run_termin.prn line for line. D02's op 1 (slot 3) goes first
  // on machine 1, then D01's op 1 on machine 1, then D01's op 2 on machine 2. The machines end
  // free from 012 and 016, the ends of their last operations, and each nextOp is one past its
  // part's placed operations.
  const RunResult r = run(shop, host);

  EXPECT_EQ(host.lines, engine_test::read_lines(ENGINE_DATA "/two_parts/run_termin.prn"));
  EXPECT_EQ(host.actions(), (std::vector<std::string>{
                                "draw 3 1",
                                "draw 1 1",
                                "draw 2 2",
                                "visible 1",
                                "trial     1    3 9999",
                                "save",
                                "quality 3 3 best attempt 1",
                            }));
  EXPECT_EQ(r.quality, 3);
  EXPECT_EQ(r.best, 3);
  EXPECT_EQ(host.attempt_counter, 2);
  EXPECT_EQ(engine_test::text_of(shop.operations[1]), "D01 1 FRE 05 010 003 012 01");
  EXPECT_EQ(engine_test::text_of(shop.operations[2]), "D01 2 SOU 04 020 012 016 02");
  EXPECT_EQ(engine_test::text_of(shop.operations[3]), "D02 1 FRE 03 008 000 003 01");
  EXPECT_EQ(shop.machines[1].freeFrom().str(), "012");
  EXPECT_EQ(shop.machines[2].freeFrom().str(), "016");
  EXPECT_EQ(shop.parts[1].nextOp().str(), "3");
  EXPECT_EQ(shop.parts[2].nextOp().str(), "2");
}

TEST(ScheduleAllRun, TraceOffChangesNothingButTheLines) {
  shop::ShopData traced;
  shop::load_shop_files(traced, ENGINE_DATA "/two_parts");
  shop::ShopData quiet = traced;
  Recorder tracedHost(traced);
  Recorder quietHost(quiet);
  quietHost.history = false;
  // Both use criterion 1. Latenesses of 1 and 2 give the linear 3 seen above, and here root of 5,
  // shown as 2.
  for (Recorder* host : {&tracedHost, &quietHost}) host->criterion_index = 1;

  EXPECT_EQ(run(traced, tracedHost).quality, 2);  // root of 1 + 4
  EXPECT_EQ(run(quiet, quietHost).quality, 2);

  EXPECT_TRUE(quietHost.lines.empty());
  EXPECT_EQ(quietHost.actions(), tracedHost.actions());
  // Slots 1 to 3 are all the operations of this shop, and their whole records must match byte for
  // byte.
  for (int slot = 1; slot <= 3; ++slot) {
    EXPECT_EQ(traced.operations[slot].bytes, quiet.operations[slot].bytes);
  }
}

// Three operations for one machine, durations 05, 09 and 07.
shop::ShopData one_machine_three_parts() {
  shop::ShopData shop;
  fill(shop.parts, {"D01 050 1", "D02 050 1", "D03 050 1"});
  fill(shop.operations, {"D01 1 FRE 05 010 000 000 00", "D02 1 FRE 09 010 000 000 00",
                         "D03 1 FRE 07 010 000 000 00"});
  fill(shop.machines, {"FRE-01    000"});
  // All deadlines are 010, so the earliest-deadline rule ties everywhere. FRE-01's capacity from
  // 000 to 099 has room for all three, since 5+9+7 = 21.
  fill(shop.capacities, {"FRE-01    000 099"});
  return shop;
}

// Keeps only the placement events, 'draw <operation slot> <machine row>'.
std::vector<std::string> draws(const Recorder& host) {
  std::vector<std::string> out;
  for (const auto& e : host.actions()) {
    if (e.rfind("draw", 0) == 0) out.push_back(e);
  }
  return out;
}

TEST(ScheduleAllRun, TheMethodIsReadAnewInEveryIteration) {
  struct Case {
    std::deque<int> methods;
    std::vector<std::string> order;
  };
  // Shortest orders 05, 07, 09 as slots 1, 3, 2, and longest the reverse. With {2, 1}, the first
  // read gives longest (slot 2), and the last queued value 1 stays for every later read, so 05
  // then 07 follow.
  const Case cases[] = {
      {{1}, {"draw 1 1", "draw 3 1", "draw 2 1"}},
      {{2}, {"draw 2 1", "draw 3 1", "draw 1 1"}},
      {{2, 1}, {"draw 2 1", "draw 1 1", "draw 3 1"}},
  };
  for (const auto& c : cases) {
    shop::ShopData shop = one_machine_three_parts();
    Recorder host(shop);
    host.history = false;
    host.methods = c.methods;
    run(shop, host);
    EXPECT_EQ(draws(host), c.order);
    EXPECT_EQ(host.method_reads, 4);  // three placements and the last empty iteration
  }
}

TEST(ScheduleAllRun, AnOperationWithDeadline999IsNeverPlaced) {
  shop::ShopData shop = one_machine_three_parts();
  shop.operations[1].deadline().set("999");
  Recorder host(shop);
  host.method_index = 1;  // shortest would take it first

  // Shortest picks slot 1 (05), whose deadline 999 reads as no choice. The run then places
  // nothing, not even slots 2 and 3; the sixth trace line says FRE-01 has no operation, and the
  // start stays 000.
  run(shop, host);

  EXPECT_TRUE(draws(host).empty());
  EXPECT_EQ(host.lines.at(5), "rozvrhni_vse: pro strojFRE-01    neni operace");
  EXPECT_EQ(shop.operations[1].start().str(), "000");
}

// D01's op 2 cannot be placed: LIS-01 closes at 004, before op 1 ends at
// 005. Nothing of D01 may run after that, under any rule, and the part counts
// as ending at 999.
TEST(ScheduleAllRun, NothingOfAPartRunsAfterAGiveUp) {
  for (int method = 0; method < 4; ++method) {
    SCOPED_TRACE("method " + std::to_string(method));
    shop::ShopData shop;
    fill(shop.parts, {"D01 100 1"});
    fill(shop.operations, {"D01 1 FRE 05 010 000 000 00", "D01 2 LIS 05 020 000 000 00",
                           "D01 3 FRE 05 030 000 000 00"});
    fill(shop.machines, {"FRE-01    000", "LIS-01    000"});
    fill(shop.capacities, {"FRE-01    000 100", "LIS-01    000 004"});
    Recorder host(shop);
    host.method_index = method;

    // Op 1 runs 000 to 005 on FRE-01. Op 2 on LIS-01 is given up, yet nextOp still moves to 3,
    // while op 3 is never offered to a rule and its record stays as loaded. The score 899 is 999 -
    // 100 for the one unfinished part.
    const RunResult r = run(shop, host);

    EXPECT_EQ(engine_test::text_of(shop.operations[1]), "D01 1 FRE 05 010 000 005 01");
    EXPECT_EQ(engine_test::text_of(shop.operations[3]), "D01 3 FRE 05 030 000 000 00");
    EXPECT_EQ(shop.parts[1].nextOp().str(), "3");
    for (const std::string& line : host.lines) {
      EXPECT_EQ(line.find("Aktualni operace 3"), std::string::npos) << line;
    }
    // The machines of op 3 are still made active after the failed placement.
    EXPECT_NE(std::find(host.lines.begin(), host.lines.end(), "rozvrhni_vse: FRE-01    aktivni "),
              host.lines.end());
    EXPECT_EQ(r.quality, 899);
  }
}

// A run that places nothing scores every part as ending at 999.
TEST(ScheduleAllRun, ARunThatPlacesNothingScoresEveryPartAt999) {
  struct Case {
    const char* name;
    int method;
    const char* duration;
    const char* deadline;
  };
  const Case cases[] = {
      {"shortest, all durations 99", 1, "99", "010"},
      {"longest, all durations 00", 2, "00", "010"},
      {"deadline, every deadline 999", 0, "05", "999"},
      {"random, every deadline 999", 3, "05", "999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shop::ShopData shop = one_machine_three_parts();
    for (int o = 1; o <= shop.operations.count; ++o) {
      shop.operations[o].duration().set(c.duration);
      shop.operations[o].deadline().set(c.deadline);
    }
    Recorder host(shop);
    host.method_index = c.method;

    // Each case makes every operation unusable for its rule, so nothing is drawn. Each part then
    // adds 999 minus its due: 3 × (999 - 050) = 2847.
    const RunResult r = run(shop, host);

    EXPECT_TRUE(draws(host).empty());
    int32_t expected = 0;
    for (int p = 1; p <= shop.parts.count; ++p) {
      expected += 999 - shop::digits_to_int(shop.parts[p].due());
    }
    EXPECT_EQ(r.quality, expected);
  }
}

TEST(ScheduleAllRun, WithoutMachinesOneIterationAsksForMachineOne) {
  shop::ShopData shop;
  fill(shop.parts, {"D01 050 1"});
  fill(shop.operations, {"D01 1 FRE 05 010 000 000 00"});
  Recorder host(shop);

  // No machine table is filled, so machine 1 reads as nine zero bytes, free from 999. One
  // iteration asks the rule, finds no operation and no active machine, and then the score lines
  // follow.
  const RunResult r = run(shop, host);

  const std::string noName(9, '\0');
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            "nejdrive_volny_stroj: Nalezen  nejdrive volny stroj 001:" + noName +
                                " volny nejdriv 999",
                            "operace_s_nejdrivejsim_terminem: Aktualni operace 1" + noName +
                                " D01 1 FRE predchozi    ",
                            "rozvrhni_vse: pro stroj" + noName + " neni operace",
                            "rozvrhni_vse: neexistuje aktivn\xED stroj",
                            "Pokus: 0001 Kvalita: 0949 MinKvalita: 9999",
                            "rozvrhni_vseUlo\x9E"
                            "ena varianta 0001",
                        }));
  EXPECT_EQ(r.quality, 949);  // D01 never ran: 999 - 050
}

TEST(ScheduleAllRun, AMethodOutsideTheFourCountsAsNoOperation) {
  shop::ShopData shop = one_machine_three_parts();
  Recorder host(shop);
  host.history = false;
  host.method_index = 7;
  // Method 7 picks no operation on the first read, so the run ends after that single read with
  // nothing drawn.
  run(shop, host);
  EXPECT_TRUE(draws(host).empty());
  EXPECT_EQ(host.method_reads, 1);
}

TEST(ScheduleAllRun, ATraceFailureAbandonsTheRun) {
  shop::ShopData shop = one_machine_three_parts();
  Recorder host(shop);
  host.fail_at_trace = 7;  // "umistit_Operaci: predchozi" of the first placement
  // The seventh trace line throws, so the sixth, announcing D01's op 1, is the last kept. The
  // throw leaves the run before any draw, score or change of attempt.
  EXPECT_THROW(run(shop, host), shop::IoError);
  EXPECT_EQ(host.lines.back(), "rozvrhni_vse: Nalezena operace D01.1 FRE delka 05");
  EXPECT_TRUE(host.actions().empty());
  EXPECT_EQ(host.attempt_counter, 1);
}

TEST(ScheduleAllRun, TheSampleShopHandsEveryOperationOverAtMostOnce) {
  for (int method = 0; method < 4; ++method) {
    SCOPED_TRACE(method);
    shop::ShopData shop;
    shop::load_shop_files(shop, SHOP_EXAMPLES);
    Recorder host(shop);
    host.history = false;
    host.method_index = method;
    // Random draws come from an mt19937 seeded with the method number, so every run repeats
    // exactly.
    std::mt19937 generator(method);
    host.generator = &generator;

    run(shop, host);

    // Each part has moved past exactly the operations drawn for it. (Some
    // orders use up BRU-01's intervals before its last operation.)
    std::vector<std::string> drawn = draws(host);
    EXPECT_GE(drawn.size(), 40u);
    std::vector<int> perPart(11, 0);
    for (const auto& d : drawn) {
      // substr(5) skips 'draw ', and stoi stops at the space before the machine row.
      const int slot = std::stoi(d.substr(5));
      // perPart is indexed by the digits after 'D' in the drawn operation's part id, and is
      // compared at part slot p below, so slot p is taken to hold the part numbered p.
      ++perPart.at(static_cast<std::size_t>(
          shop::digits_to_int(shop.operations[slot].partId().str().substr(1))));
    }
    std::sort(drawn.begin(), drawn.end());
    // After sorting, adjacent_find finds no draw event that appears twice.
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
    for (int p = 1; p <= shop.parts.count; ++p) {
      // nextOp is a single digit: '1' plus the number of operations drawn for that part.
      EXPECT_EQ(shop.parts[p].nextOp()[0], '1' + perPart[static_cast<std::size_t>(p)]);
    }
  }
}

}  // namespace

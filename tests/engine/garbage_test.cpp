// Damaged shops: any bytes in any record must give odd times, never a loop
// that does not end or a read outside the tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>

#include "engine/hand_scheduling.h"
#include "engine/run.h"
#include "recorder.h"
#include "shop/digits.h"

namespace {

using engine_test::Recorder;

// Every byte random, then most fields overwritten with values from small
// sets (or digits), so that ids, groups and names collide often and the
// loops get real work next to the odd bytes.
class Scrambler {
 public:
  // The seed fixes every byte and every choice, so a failing seed can be rerun alone.
  explicit Scrambler(unsigned seed) : rng_(seed) {}

  shop::ShopData shop() {
    shop::ShopData s;
    // Every slot of each table gets noise, not just those a count covers, since the counts are set
    // to the maximum at the end.
    for (auto& r : s.parts.slots) {
      noise(r.bytes);
      maybe(r.id(), {"D01", "D02", "D03"});
      maybe(r.due(), digits(3));
      maybe(r.nextOp(), {"1", "2", "3", "\xFF"});
    }
    for (auto& r : s.operations.slots) {
      noise(r.bytes);
      maybe(r.partId(), {"D01", "D02", "D03"});
      // The NUL byte is built as std::string(1, '\0'), because the literal "\0" would give an
      // empty string: the const char* constructor stops at the first NUL.
      maybe(r.opNo(), {"1", "2", "3", "\xFF", std::string(1, '\0')});
      maybe(r.machineGroup(), {"FRE", "SOU"});
      maybe(r.duration(), digits(2));
      maybe(r.deadline(), {digits(3), "999"});
      maybe(r.start(), {"000", digits(3)});
      maybe(r.end(), digits(3));
    }
    for (auto& r : s.machines.slots) {
      noise(r.bytes);
      maybe(r.name(), {"FRE-01   ", "FRE-02   ", "SOU-01   "});
      maybe(r.freeFrom(), digits(3));
    }
    for (auto& r : s.capacities.slots) {
      noise(r.bytes);
      maybe(r.machineName(), {"FRE-01   ", "FRE-02   ", "SOU-01   "});
      maybe(r.from(), digits(3));
      maybe(r.to(), {digits(3), digits(3), "999", "99:", "\xFF\xFF\xFF"});
    }
    // With every count at its maximum, the loops walk every slot, garbage included.
    s.parts.count = s.parts.max;
    s.operations.count = s.operations.max;
    s.machines.count = s.machines.max;
    s.capacities.count = s.capacities.max;
    return s;
  }

  std::mt19937& rng() { return rng_; }

 private:
  template <std::size_t N>
  void noise(std::array<char, N>& bytes) {
    // rng_() % 256 reaches every byte value, NUL and those above 127 included.
    for (char& c : bytes) c = static_cast<char>(rng_() % 256);
  }
  std::string digits(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('0' + rng_() % 10);
    return text;
  }
  // With probability 3/4 one of the choices, else the noise stays.
  template <class Field>
  void maybe(Field field, std::initializer_list<std::string> choices) {
    if (rng_() % 4 == 0) return;
    const std::string& pick = *(choices.begin() + rng_() % choices.size());
    // The pick is cut to Field::width before set is called, so no choice is longer than the field.
    field.set(std::string_view(pick.data(), std::min(pick.size(), Field::width)));
  }
  template <class Field>
  void maybe(Field field, const std::string& choice) {
    // A single generated value goes through the list overload as a one-item choice, so it is still
    // kept only three times in four.
    maybe(field, {choice});
  }

  std::mt19937 rng_;
};

TEST(DamagedShop, EveryMethodAndCriterionEnds) {
  long placements = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    Scrambler scrambler(seed);
    const shop::ShopData original = scrambler.shop();
    for (int method = 0; method < 4; ++method) {
      for (int criterion = 0; criterion < 2; ++criterion) {
        SCOPED_TRACE(::testing::Message()
                     << "seed " << seed << " method " << method << " criterion " << criterion);
        // Each method and criterion starts from a fresh copy of the same damaged shop, so one
        // run's changes cannot reach the next.
        shop::ShopData shop = original;
        Recorder host(shop);
        // History and watching are switched by seed, so across the seeds all four pairings of the
        // two flags are run.
        host.history = seed % 2 == 0;
        host.watch = seed % 3 == 0;
        host.method_index = method;
        host.criterion_index = criterion;
        // Random draws come from the scrambler's generator, so the random method is also fixed by
        // the seed.
        host.generator = &scrambler.rng();
        int32_t quality = 0;
        int32_t best = 9999;
        ASSERT_NO_THROW(engine_test::run_and_record(shop, host, quality, best));
        EXPECT_EQ(host.attempt_counter, 2);
        // rfind at position 0 is a prefix test; it counts the events that start with "draw".
        placements += std::count_if(host.events.begin(), host.events.end(),
                                    [](const std::string& e) { return e.rfind("draw", 0) == 0; });
      }
    }
  }
  EXPECT_GT(placements, 1500);  // the shops gave the loops real work
}

TEST(DamagedShop, HandSchedulingOfEveryPartEnds) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    Scrambler scrambler(seed);
    shop::ShopData shop = scrambler.shop();
    Recorder host(shop);
    host.history = seed % 2 == 0;
    host.watch = seed % 3 == 0;
    for (int k = 1; k <= 10; ++k) {
      // k = 3 gives "03" and then "D03", the id form the scrambler uses.
      std::string id = shop::int_to_digits(k, 2);
      id.insert(id.begin(), 'D');
      // Operations are read from slot 1 up to the count, both ends included.
      for (int j = 1; j <= shop.operations.count; ++j) {
        if (shop.operations[j].partId().str() != id) continue;
        // Only operations whose start field reads 000 are handed to rozvrhni_operaci.
        if (shop.operations[j].start().str() == "000") {
          ASSERT_NO_THROW(engine::rozvrhni_operaci(shop, host, j));
        }
      }
    }
  }
}

TEST(DamagedShop, CountsOutsideTheTablesStayInsideThem) {
  Scrambler scrambler(7);
  // A negative count and two far larger ones; the run must still not throw.
  for (int32_t count : {-5, 1000, INT32_MAX}) {
    shop::ShopData shop = scrambler.shop();
    shop.parts.count = shop.operations.count = count;
    shop.machines.count = shop.capacities.count = count;
    Recorder host(shop);
    int32_t quality = 0;
    int32_t best = 9999;
    EXPECT_NO_THROW(engine_test::run_and_record(shop, host, quality, best));
  }
}

}  // namespace

/*
 * Finds the search's first incumbent by running the engine's scheduler on a fresh copy of the shop
 * for each run and keeping the lowest quality among the runs that placed every modelled operation.
 * complete() decides whether a run counts. The kept schedule's times are copied in the model's
 * flat operation order.
 */
#include "solver/warm_start.h"

#include "engine/quality.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "engine/silent_host.h"
#include "engine/unfinished.h"
#include "shop/digits.h"
#include "shop/score.h"

namespace solver {
namespace {

constexpr unsigned kSeed = 1;  // the same incumbent for the same shop

// The run left every operation of the model placed in full.
bool complete(const shop::ShopData& tables, const engine::Unfinished& unfinished,
              const ModelShop& model) {
  if (unfinished.count() > 0) return false;
  for (const ModelPart& part : model.parts) {
    if (part.chain.empty()) continue;
    // A part counts as finished when the first byte of its nextOp is one past the first byte of
    // its last chained operation's opNo. For example, a last operation '3' needs nextOp '4'. Parts
    // with empty chains are skipped.
    const shop::TOperation& last = tables.operations[part.chain.back().slot];
    if (static_cast<unsigned char>(tables.parts[part.slot].nextOp()[0]) !=
        static_cast<unsigned char>(last.opNo()[0] + 1)) {
      return false;
    }
  }
  return true;
}

}  // namespace

HeuristicBest heuristic_best(const shop::ShopData& shop, const ModelShop& model, bool linear,
                             int runs, const std::function<bool()>& keepGoing) {
  HeuristicBest best;
  shop::ShopData tables{};
  engine::SilentHost host(kSeed);
  host.set_criterion(linear ? 0 : 1);
  // keepGoing is asked before each run, so it can stop before the first run and leave found false.
  for (int run = 0; run < 3 + runs && keepGoing(); ++run) {
    // Runs numbered below engine::kRandomMethod use that method number; every later run uses the
    // random method.
    host.set_method(run < engine::kRandomMethod ? run : engine::kRandomMethod);
    // The run writes into the tables, so each run starts again from the shop.
    tables = shop;
    const engine::RunResult result = engine::rozvrhni_vse(tables, host);
    const int32_t quality = result.quality;
    if (!complete(tables, result.unfinished, model)) continue;
    // Only a strictly better quality replaces the kept schedule, so on a tie the earlier run (a
    // fixed rule before a random one) stays.
    if (best.found && quality >= best.quality) continue;
    best.found = true;
    best.quality = quality;
    best.times.clear();
    for (int i = 0; i < model.operation_count(); ++i) {
      const shop::TOperation& record = tables.operations[model.operation(i).slot];
      best.times.push_back({shop::digits_to_int(record.workplace()),
                            shop::digits_to_int(record.start()),
                            shop::digits_to_int(record.end())});
    }
  }
  return best;
}

}  // namespace solver

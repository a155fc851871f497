/*
 * Copies the tables and writes each operation's machine, start and end into them. Each machine's
 * free time is raised to the latest end placed on it. Each part's next-operation code is advanced
 * past its chain.
 */
#include "solver/schedule_writer.h"

#include "shop/digits.h"

namespace solver {

shop::ShopData write_schedule(const shop::ShopData& shop, const ModelShop& model,
                              const std::vector<OperationTime>& times) {
  shop::ShopData out = shop;
  for (const ModelPart& part : model.parts) {
    for (const ModelOperation& operation : part.chain) {
      // `.at` throws when `times` does not reach this slot.
      const OperationTime& time = times.at(static_cast<std::size_t>(operation.slot - 1));
      shop::TOperation& record = out.operations[operation.slot];
      record.start().set(shop::int_to_digits3(time.start));
      record.end().set(shop::int_to_digits3(time.end));
      record.workplace().set(shop::int_to_digits2(time.machine));
      shop::TMachine& machine = out.machines[time.machine];
      // The free time is only ever raised, so operations may be written in any order.
      if (shop::digits_to_int(machine.freeFrom()) < time.end) {
        machine.freeFrom().set(shop::int_to_digits3(time.end));
      }
    }
    // As a run leaves it: one code past the last operation handed over.
    char& nextOp = out.parts[part.slot].nextOp()[0];
    // The chain length is added to the character code: 'A' with a chain of three becomes 'D'.
    nextOp = static_cast<char>(static_cast<unsigned char>(nextOp) + part.chain.size());
  }
  return out;
}

}  // namespace solver

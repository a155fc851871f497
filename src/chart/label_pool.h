#pragma once
// The chart's 200 reusable labels as plain states. Drawing changes only these
// states; the window copies changed slots to its widgets when it next gets
// control, so a request of many runs never touches a widget per run.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace chart {

// What a label currently shows; the window stacks scheduled operations above
// everything else so a capacity bar never hides one.
enum class ElementKind : uint8_t {
  kNone,
  kPartBox,
  kDueLine,
  kPartOperation,
  kMachine,
  kCapacity,
  kScheduledOperation,
};

struct LabelState {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;  // as computed; may be negative for bad data
  int32_t height = 0;
  uint32_t fill = 0xFFFFFF;  // 0xRRGGBB
  bool bold = false;
  bool visible = false;
  bool hint_on = false;
  std::string caption;  // windows-1250 bytes
  std::string hint;     // windows-1250 bytes
  ElementKind kind = ElementKind::kNone;

  bool operator==(const LabelState&) const = default;
};

class LabelPool {
 public:
  static constexpr int kSlots = 200;
  // Shown (windows-1250) when a label is asked for and every slot is taken.
  static constexpr std::string_view kExhaustedMessage =
      "Vy\xE8"
      "erp\xE1ny grafick\xE9 objekty";

  // Modal message box for the exhausted pool; the window brings its widgets
  // up to date before showing it.
  void set_exhausted_handler(std::function<void(std::string_view)> handler) {
    exhausted_ = std::move(handler);
  }

  // Every slot free; the labels keep showing what they showed (start-up
  // binding, where they are all hidden anyway).
  void free_all();
  // Every slot free and every label hidden.
  void free_and_hide_all();

  // The first free slot (1..200), now taken. With none free: the exhausted
  // message, then slot 200, whose element the caller moves to the new one.
  int take_label();

  // Writable state of a slot; counts as a change of that slot.
  LabelState& label(int slot);
  const LabelState& state(int slot) const { return states_.at(index(slot)); }
  bool taken(int slot) const { return taken_.at(index(slot)); }
  // Changes with every write access to the slot, so a view copies only the
  // slots whose version moved since it last looked.
  uint64_t version(int slot) const { return versions_.at(index(slot)); }

 private:
  static std::size_t index(int slot) { return static_cast<std::size_t>(slot - 1); }

  std::array<LabelState, kSlots> states_{};
  std::array<bool, kSlots> taken_{};
  std::array<uint64_t, kSlots> versions_{};
  // Slots are freed only all at once, so every slot below this one is taken.
  int first_free_ = 1;
  std::function<void(std::string_view)> exhausted_;
};

}  // namespace chart

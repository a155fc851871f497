// The fuzz input is cut into the four shop files and an Operace.opt. The
// window's logic starts up on them and shows the saved schedule ("Obnovit
// optimální" with "Sledovat" ticked, every box recorded), then resets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_dir.h"
#include "shop/shop_files.h"
#include "workbench/controller.h"
#include "workbench/view.h"

namespace {

class QuietView final : public workbench::View {
 public:
  int method() const override { return 0; }
  int criterion() const override { return 0; }
  bool watching() const override { return true; }
  bool history() const override { return true; }
  int repetitions() const override { return 1; }
  int selected_param() const override { return 0; }
  void set_schedule_enabled(bool) override {}
  void show_message(std::string_view text) override { boxes += text.size(); }
  void show_error(const shop::IoError& error) override {
    boxes += std::string(error.what()).size();
  }

  std::size_t boxes = 0;
};

constexpr const char* kFiles[] = {shop::kPartsFile, shop::kOperationsFile, shop::kMachinesFile,
                                  shop::kCapacitiesFile, shop::kBestScheduleFile};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto input = std::string_view(reinterpret_cast<const char*>(bytes), size);
  const auto pieces = fuzz::sections(input);
  const auto& dir = fuzz::scratch_dir();
  for (std::size_t k = 0; k < 5; ++k) {
    fuzz::put_file(dir, kFiles[k], k < pieces.size() ? pieces[k] : std::string_view(),
                   k < pieces.size());
  }
  QuietView view;
  workbench::Controller control(view, dir);
  control.start();
  control.restore_best();
  control.reset();
  return 0;
}

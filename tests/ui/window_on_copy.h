#pragma once
// The window tests' common start: the main window on a scratch copy of a shop.

#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <utility>

#include "ui/dialogs.h"
#include "ui/main_window/main_window.h"

namespace window_test {

// The main window on a copy of the shop folder `shop` in `dir` (with an empty
// vysl/), its message boxes handed to `on_box`, shown. The test then waits
// for form->initialised() itself (QTRY_VERIFY belongs in the test function).
inline std::unique_ptr<ui::MainWindow> window_on_copy(const QTemporaryDir& dir, const char* shop,
                                                      ui::MessageBoxFn on_box) {
  namespace fs = std::filesystem;
  const fs::path folder(dir.path().toStdString());
  fs::copy(shop, folder, fs::copy_options::recursive);
  fs::create_directories(folder / "vysl");
  auto form = std::make_unique<ui::MainWindow>(folder);
  form->set_message_box(std::move(on_box));
  form->show();
  return form;
}

}  // namespace window_test

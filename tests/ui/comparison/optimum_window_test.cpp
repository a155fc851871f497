// The exact solver in the "Porovnání" window, opened from the real main
// window under the offscreen platform: its row and the distances to its
// bound, the kept schedule shown by "Obnovit optimální", a shop without a
// complete schedule, and Cancel leaving the window usable. Boxes are
// recorded, not shown.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "shop/digits.h"
#include "shop/shop_files.h"
#include "ui/comparison/comparison_window.h"
#include "ui/main_window/main_window.h"

namespace fs = std::filesystem;

// Searches within a work budget, not the panel's time limit, end the same way
// on any machine: la01 is proven well within it, the tight sample shop is
// not. The endless one runs until it is cancelled.
constexpr solver::Budget kBudget{1000, 200};
constexpr solver::Budget kEndless{uint64_t{1} << 60, 200};

class OptimumWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ui::MainWindow> form_;
  ui::ComparisonWindow* window_ = nullptr;
  ui::OptimumPanel* optimum_ = nullptr;
  QStringList boxes_;

  fs::path dir() const { return fs::path(dir_->path().toStdString()); }

  void open(const char* shopDir) {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fs::copy(shopDir, dir(), fs::copy_options::recursive);
    fs::create_directories(dir() / "vysl");
    form_ = std::make_unique<ui::MainWindow>(dir());
    form_->set_message_box([this](const QString& text) { boxes_ << text; });
    form_->show();
    QTRY_VERIFY(form_->initialised());
    QTest::mouseClick(form_->btnPorovnani, Qt::LeftButton);
    window_ = form_->comparison_window();
    QVERIFY(window_ != nullptr);
    window_->set_message_box([this](const QString& text) { boxes_ << text; });
    window_->set_seed(7);
    optimum_ = window_->optimum;
    optimum_->set_budget(kBudget);
  }

  void solve() {
    QSignalSpy ended(optimum_, &ui::OptimumPanel::optimum_ended);
    QTest::mouseClick(optimum_->btnOptimum, Qt::LeftButton);
    QVERIFY(ended.wait(120000));
  }

  // Every part due `earlier` units before its file's due time.
  void move_dues(int earlier) {
    shop::ShopData shop{};
    shop::load_shop_files(shop, dir());
    QFile file(dir_->filePath(QStringLiteral("Dily.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int p = 1; p <= shop.parts.count; ++p) {
      auto& part = shop.parts[p];
      part.due().set(shop::int_to_digits3(shop::digits_to_int(part.due()) - earlier));
      file.write(part.bytes.data(), static_cast<qint64>(part.bytes.size()));
    }
  }

 private Q_SLOTS:
  void cleanup() {
    form_.reset();  // closes the child window, waiting for its workers
    dir_.reset();
    boxes_.clear();
  }

  void rowGapsAndTheKeptScheduleOnTheChart() {
    open(LA01_SHOP);
    QCOMPARE(optimum_->spinLimit->value(), 10);
    QVERIFY(!optimum_->btnUlozitOptimum->isEnabled());
    QSignalSpy ended(window_, &ui::ComparisonWindow::comparison_ended);
    window_->spinBehy->setValue(200);
    QTest::mouseClick(window_->btnPorovnat, Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    QCOMPARE(window_->table().columnCount(), 6);

    solve();
    QVERIFY(optimum_->lblOptimum->text().contains(QStringLiteral("optimum prokázáno")));
    const auto& model = window_->table();
    QCOMPARE(model.rowCount(), 7);
    QCOMPARE(model.headerData(6, Qt::Vertical).toString(), QStringLiteral("Optimum (prokázáno)"));
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Odstup od meze"));
    QCOMPARE(model.data(model.index(6, 0)).toInt(), 0);  // linear quality of the optimum
    QCOMPARE(model.data(model.index(6, 6)).toString(), QStringLiteral("0 %"));
    // la01's bound is 0: each rule shows how far it lies above it.
    const int rule = model.data(model.index(0, 0)).toInt();
    QCOMPARE(model.data(model.index(0, 6)).toString(), QStringLiteral("+%1").arg(rule));
    // The other criterion has no bound yet: no distances.
    window_->cmbKriterium->setCurrentIndex(1);
    QCOMPARE(model.columnCount(), 6);
    window_->cmbKriterium->setCurrentIndex(0);

    // Nothing is written until the press.
    QVERIFY(!fs::exists(dir() / "Operace.opt"));
    QVERIFY(optimum_->btnUlozitOptimum->isEnabled());
    QTest::mouseClick(optimum_->btnUlozitOptimum, Qt::LeftButton);
    QVERIFY(fs::exists(dir() / "Operace.opt"));
    QCOMPARE(boxes_, QStringList());

    // "Obnovit optimální" shows it: every operation at the solver's times and
    // on its machine row.
    QTest::mouseClick(form_->btnObnov, Qt::LeftButton);
    const shop::ShopData& shown = form_->controller().shop();
    const shop::ShopData& solved = optimum_->result()->schedule;
    for (int o = 1; o <= shown.operations.count; ++o) {
      QCOMPARE(shown.operations[o].bytes, solved.operations[o].bytes);
    }
    QCOMPARE(boxes_, QStringList());
  }

  void noCompleteSchedule() {
    open(LA01_SHOP);
    // One machine's only interval ends before its work could.
    QFile file(dir_->filePath(QStringLiteral("Kapacity.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace("M00       001 999", "M00       001 050");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    // The status names the cause from the shop check.
    solve();
    QVERIFY2(optimum_->lblOptimum->text().startsWith(
                 QStringLiteral("žádný úplný rozvrh. Příčina: Operace.txt:3: operace skupiny "
                                "„M00“ trvají celkem")),
             qPrintable(optimum_->lblOptimum->text()));
    QVERIFY(!optimum_->btnUlozitOptimum->isEnabled());
    QCOMPARE(window_->table().rowCount(), 0);
    QCOMPARE(window_->lblDilna->text(), QStringLiteral("Dílna: 1 nález"));

    // A machine line one character short: the model cannot be built, and the
    // shift is named as the cause.
    QFile machines(dir_->filePath(QStringLiteral("Stroje.txt")));
    QVERIFY(machines.open(QIODevice::ReadOnly));
    bytes = machines.readAll();
    machines.close();
    bytes.replace("M01       001", "M01      001");
    QVERIFY(machines.open(QIODevice::WriteOnly | QIODevice::Truncate));
    machines.write(bytes);
    machines.close();
    solve();
    QVERIFY2(optimum_->lblOptimum->text().startsWith(QStringLiteral("Dílnu nelze modelovat: ")),
             qPrintable(optimum_->lblOptimum->text()));
    QVERIFY2(optimum_->lblOptimum->text().contains(
                 QStringLiteral(". Příčina: Stroje.txt:3: řádek má 12 znaků místo 13")),
             qPrintable(optimum_->lblOptimum->text()));
    QCOMPARE(boxes_, QStringList());
  }

  void cancelLeavesTheWindowUsable() {
    open(SAMPLE_SHOP);
    move_dues(25);  // a shop the search does not prove within kBudget
    optimum_->set_budget(kEndless);
    QSignalSpy ended(optimum_, &ui::OptimumPanel::optimum_ended);
    QTest::mouseClick(optimum_->btnOptimum, Qt::LeftButton);
    QVERIFY(optimum_->running());
    QVERIFY(!optimum_->btnOptimum->isEnabled());
    QVERIFY(optimum_->btnOptimumZrusit->isEnabled());
    // The window goes on taking events while the solver runs: its progress
    // shows the warm start's schedule.
    QTRY_VERIFY_WITH_TIMEOUT(
        optimum_->lblOptimum->text().startsWith(QStringLiteral("Hledám… nejlepší nalezený")),
        60000);
    QTest::mouseClick(optimum_->btnOptimumZrusit, Qt::LeftButton);
    QVERIFY(ended.wait(10000));
    QVERIFY(!optimum_->running());
    QVERIFY(optimum_->lblOptimum->text().startsWith(QStringLiteral("Zrušeno")));
    QVERIFY(optimum_->btnOptimum->isEnabled());
    QVERIFY(!optimum_->btnOptimumZrusit->isEnabled());

    // Usable again: another search, and a comparison.
    optimum_->set_budget(kBudget);
    solve();
    QCOMPARE(optimum_->result()->status, solver::Status::kBestFound);
    QSignalSpy compared(window_, &ui::ComparisonWindow::comparison_ended);
    window_->spinBehy->setValue(10);
    QTest::mouseClick(window_->btnPorovnat, Qt::LeftButton);
    QVERIFY(compared.wait(60000));
    QCOMPARE(window_->table().rowCount(), 7);

    // Closing the window while the solver runs stops it.
    optimum_->set_budget(kEndless);
    QTest::mouseClick(optimum_->btnOptimum, Qt::LeftButton);
    window_->close();
    QVERIFY(!optimum_->running());
    QVERIFY(!fs::exists(dir() / "Operace.opt"));
    QCOMPARE(boxes_, QStringList());
  }
};

QTEST_MAIN(OptimumWindowTest)
#include "optimum_window_test.moc"

// The "Porovnání" window under the offscreen platform, opened from the real
// main window on la01: it leaves the folder and the main window alone, its
// worker can be cancelled, and its pictures load, save and copy. Boxes and
// save dialogs are recorded, not shown.
#include "ui/comparison/comparison_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>
#include <filesystem>
#include <map>
#include <memory>

#include "ui/main_window/main_window.h"
#include "window_on_copy.h"

namespace fs = std::filesystem;

namespace {

// Every file under dir with its bytes.
std::map<QString, QByteArray> snapshot(const QString& dir) {
  std::map<QString, QByteArray> files;
  QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    files[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>");
  }
  return files;
}

void write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// A trial log as a request writes it: attempt, quality, previous best.
QByteArray trial_log(int runs) {
  QByteArray text;
  int best = 9999;
  for (int attempt = 1; attempt <= runs; ++attempt) {
    const int quality = 100 + (attempt * 7919) % 400;
    text += QByteArray::number(attempt).rightJustified(5) +
            QByteArray::number(quality).rightJustified(5) +
            QByteArray::number(best).rightJustified(5) + "\r\n";
    best = std::min(best, quality);
  }
  return text;
}

}  // namespace

class ComparisonWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ui::MainWindow> form_;
  ui::ComparisonWindow* window_ = nullptr;
  QStringList boxes_;
  QStringList saved_to_;
  QString save_answer_;

  fs::path dir() const { return fs::path(dir_->path().toStdString()); }
  QString path(const char* name) const { return dir_->filePath(QLatin1String(name)); }

  void compare(int runs) {
    window_->spinBehy->setValue(runs);
    QSignalSpy ended(window_, &ui::ComparisonWindow::comparison_ended);
    QTest::mouseClick(window_->btnPorovnat, Qt::LeftButton);
    QVERIFY(ended.wait(60000));
  }

 private Q_SLOTS:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    boxes_.clear();
    form_ = window_test::window_on_copy(*dir_, LA01_SHOP,
                                        [this](const QString& text) { boxes_ << text; });
    QTRY_VERIFY(form_->initialised());
    QTest::mouseClick(form_->btnPorovnani, Qt::LeftButton);
    window_ = form_->comparison_window();
    QVERIFY(window_ != nullptr);
    window_->set_message_box([this](const QString& text) { boxes_ << text; });
    window_->set_seed(7);
    saved_to_.clear();
    save_answer_.clear();
    window_->set_save_path([this](const QString& suggested) {
      saved_to_ << suggested;
      return save_answer_;
    });
  }
  void cleanup() {
    form_.reset();  // closes the child window, waiting for its worker
    dir_.reset();
  }

  void opensFromItsOwnButton() {
    QCOMPARE(form_->btnPorovnani->text(), QStringLiteral("Porovnání"));
    QCOMPARE(form_->btnPorovnani->geometry(), QRect(552, 700, 80, 25));
    // It covers no other control of the panel.
    for (QWidget* other : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == form_->btnPorovnani || other->isWindow() || !other->isVisible()) continue;
      QVERIFY2(!other->geometry().intersects(form_->btnPorovnani->geometry()),
               qPrintable(other->objectName()));
    }
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Porovnání"));
    QCOMPARE(window_->windowModality(), Qt::NonModal);
    QCOMPARE(window_->spinBehy->value(), 1000);
    QCOMPARE(window_->spinBehy->minimum(), 1);
    QCOMPARE(window_->spinBehy->maximum(), 50000);
    // A second press raises the same window.
    window_->close();
    QTest::mouseClick(form_->btnPorovnani, Qt::LeftButton);
    QCOMPARE(form_->comparison_window(), window_);
    QVERIFY(window_->isVisible());
  }

  void comparisonChangesNothingElse() {
    // A request first, so the main window has a chart, a caption, a best
    // quality, a run counter and a trial log to keep.
    form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda3"))->click();
    form_->SpinKolikrat->setValue(20);
    form_->ckbHistory->setChecked(true);
    form_->schedule();
    QTRY_VERIFY(!form_->request().running());
    const auto before = snapshot(dir_->path());
    const QString caption = form_->lblKvalita->text();
    const int32_t best = form_->controller().best_quality();
    const int32_t attempt = form_->controller().attempt();
    const int64_t touches = form_->label_touches();

    compare(3000);
    QVERIFY(window_->result().has_value());
    QCOMPARE(window_->result()->random.size(), std::size_t{3000});
    QCOMPARE(window_->table().rowCount(), 6);
    QCOMPARE(window_->barPostup->value(), window_->barPostup->maximum());

    QVERIFY(before == snapshot(dir_->path()));
    QCOMPARE(form_->lblKvalita->text(), caption);
    QCOMPARE(form_->controller().best_quality(), best);
    QCOMPARE(form_->controller().attempt(), attempt);
    QCOMPARE(form_->label_touches(), touches);
    QCOMPARE(boxes_, QStringList());
  }

  void cancelStopsTheWorker() {
    // "Zrušit" is pressed while the worker waits after its 100th run: the
    // runs stop there, whatever the machine's speed. The window takes the
    // press meanwhile, as it takes events all the while the worker runs.
    bool pressed = false;
    window_->set_run_hook([this, &pressed](int done) {
      if (done != 100) return;
      QMetaObject::invokeMethod(
          window_->btnZrusit,
          [this, &pressed] {
            pressed = window_->running() && window_->btnZrusit->isEnabled();
            QTest::mouseClick(window_->btnZrusit, Qt::LeftButton);
          },
          Qt::BlockingQueuedConnection);
    });
    window_->spinBehy->setValue(50000);
    QSignalSpy ended(window_, &ui::ComparisonWindow::comparison_ended);
    QTest::mouseClick(window_->btnPorovnat, Qt::LeftButton);
    QVERIFY(window_->running());
    QVERIFY(!window_->btnPorovnat->isEnabled());
    QVERIFY(window_->btnZrusit->isEnabled());
    QVERIFY(ended.wait(60000));
    window_->set_run_hook({});
    QVERIFY(pressed);
    QVERIFY(!window_->running());
    QVERIFY(!window_->result().has_value());
    QCOMPARE(window_->lblStav->text(), QStringLiteral("Zrušeno po 100 z 50003 běhů."));
    QVERIFY(window_->btnPorovnat->isEnabled());
    QVERIFY(!window_->btnZrusit->isEnabled());

    // Usable again.
    compare(10);
    QVERIFY(window_->result().has_value());
    QCOMPARE(window_->result()->random.size(), std::size_t{10});

    // Closing the window while it runs stops the worker too.
    window_->spinBehy->setValue(50000);
    QTest::mouseClick(window_->btnPorovnat, Qt::LeftButton);
    window_->close();
    QVERIFY(!window_->running());
    QCOMPARE(window_->result()->random.size(), std::size_t{10});
  }

  // The shop check's count above the table, read anew with the files.
  void findingsCountAboveTheTable() {
    QCOMPARE(window_->lblDilna->text(), QStringLiteral("Dílna: bez nálezů"));
    QVERIFY(window_->lblDilna->isVisible());
    QVERIFY(window_->lblDilna->mapTo(window_, QPoint(0, window_->lblDilna->height())).y() <=
            window_->tblVysledky->mapTo(window_, QPoint(0, 0)).y());
    QFile parts(path("Dily.txt"));
    QVERIFY(parts.open(QIODevice::ReadOnly));
    QByteArray bytes = parts.readAll();
    parts.close();
    bytes.chop(2);  // no CR LF after the last part
    write_file(path("Dily.txt"), bytes);
    compare(10);
    QCOMPARE(window_->lblDilna->text(), QStringLiteral("Dílna: 2 nálezy"));
    QVERIFY(window_->lblDilna->toolTip().contains(QStringLiteral("Dily.txt:11")));
    QCOMPARE(boxes_, QStringList());
  }

  void unreadableShopShowsTheFileAndReason() {
    QVERIFY(QFile::remove(path("Stroje.txt")));
    QTest::mouseClick(window_->btnPorovnat, Qt::LeftButton);
    QVERIFY(!window_->running());
    QCOMPARE(boxes_, QStringList{QStringLiteral("Stroje.txt: Soubor nebo složka neexistuje")});
    QVERIFY(!window_->result().has_value());
  }

  void progressViewReadsTheLatestLog() {
    write_file(path("vysl/OptPrub003.txt"), "damaged\r\n");
    write_file(path("vysl/OptPrub012.txt"), trial_log(50000));
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(window_->btnPrubeh, Qt::LeftButton);
    qInfo("50000-line log loaded in %lld ms", static_cast<long long>(timer.elapsed()));
    QCOMPARE(boxes_, QStringList());
    QCOMPARE(window_->progress_runs(), 50000);
    const QList<QAbstractSeries*> series = window_->chvPrubeh->chart()->series();
    QCOMPARE(series.size(), 2);
    auto* dots = qobject_cast<QXYSeries*>(series[0]);
    QVERIFY(dots != nullptr);
    QCOMPARE(dots->count(), 50000);
    QVERIFY(window_->chvPrubeh->chart()->title().contains(QStringLiteral("OptPrub012.txt")));
    window_->chvPrubeh->grab();  // paints all the points once
    qInfo("and painted after %lld ms", static_cast<long long>(timer.elapsed()));

    // A damaged latest log: a box with file, line and problem; the view keeps
    // what it showed.
    QByteArray damaged = trial_log(5);
    damaged.replace(17 * 3, 2, " x");
    write_file(path("vysl/OptPrub013.txt"), damaged);
    QTest::mouseClick(window_->btnPrubeh, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(boxes_[0].startsWith(QStringLiteral("vysl/OptPrub013.txt, řádek 4: ")),
             qPrintable(boxes_[0]));
    QCOMPARE(window_->progress_runs(), 50000);

    // A log whose writing stopped on a full disk: its good lines, and the
    // title says the last one is torn.
    write_file(path("vysl/OptPrub014.txt"), trial_log(7228) + "  722");
    QTest::mouseClick(window_->btnPrubeh, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(window_->progress_runs(), 7228);
    QVERIFY2(window_->chvPrubeh->chart()->title().contains(
                 QStringLiteral("7228 běhů; poslední řádek 7229 je neúplný, vynechán")),
             qPrintable(window_->chvPrubeh->chart()->title()));

    // The two ends of the 32-bit range: the axis holds both and is drawn.
    write_file(path("vysl/OptPrub015.txt"), "    1 2147483647 9999\r\n    2   -1 9999\r\n");
    QTest::mouseClick(window_->btnPrubeh, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(window_->progress_runs(), 2);
    const QList<QAbstractAxis*> up = window_->chvPrubeh->chart()->axes(Qt::Vertical);
    QCOMPARE(up.size(), 1);
    auto* quality = qobject_cast<QValueAxis*>(up[0]);
    QVERIFY(quality != nullptr);
    QVERIFY(quality->min() <= -1 && quality->max() >= 2147483647.0);
    window_->chvPrubeh->grab();

    // No log at all.
    QDir(path("vysl")).removeRecursively();
    QTest::mouseClick(window_->btnPrubeh, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 2);
    QVERIFY(boxes_[1].contains(QStringLiteral("vysl")));
  }

  void picturesSaveAndTableCopies() {
    compare(200);
    QTemporaryDir out;
    save_answer_ = out.filePath(QStringLiteral("h.png"));
    QTest::mouseClick(window_->btnUlozitHistogram, Qt::LeftButton);
    QCOMPARE(saved_to_.size(), 1);
    QCOMPARE(saved_to_[0], dir_->filePath(QStringLiteral("histogram.png")));
    QImage picture(save_answer_);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), window_->chvHistogram->size() * window_->devicePixelRatio());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".vestra-lock"), QStringLiteral("h.png")}));

    // An unwritable place: a box naming the file and why, nothing left behind.
    save_answer_ = out.filePath(QStringLiteral("missing/p.png"));
    QTest::mouseClick(window_->btnUlozitPrubeh, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(boxes_[0].startsWith(save_answer_ + QStringLiteral(": ")), qPrintable(boxes_[0]));
    QVERIFY(boxes_[0].size() > save_answer_.size() + 2);

    // A cancelled dialog saves nothing.
    save_answer_.clear();
    QTest::mouseClick(window_->btnUlozitHistogram, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);

    QTest::mouseClick(window_->btnKopirovat, Qt::LeftButton);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 8);  // header, six rows, the empty rest after the last LF
    QCOMPARE(lines[0].split(QLatin1Char('\t')).size(), 7);
    QVERIFY(lines[1].startsWith(QStringLiteral("Termín\t")));
    QVERIFY(lines[6].startsWith(QStringLiteral("Náhodně – nejhorší\t")));
  }
};

QTEST_MAIN(ComparisonWindowTest)
#include "comparison_window_test.moc"

// "Rozvrhnout" in the real window under the offscreen platform, against
// files kept from seeded requests: the trial log, Operace.opt, rozvrh.prn and
// the chart's label states must come out byte for byte as recorded.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <memory>

#include "logs/logs.h"
#include "ui/main_window/main_window.h"
#include "ui/shop_editor/shop_editor_window.h"
#include "window_on_copy.h"

namespace fs = std::filesystem;

namespace {

QByteArray read_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing: " + path.toUtf8() + ">";
  return file.readAll();
}

// Every label state of the pool and the quality label, one line each.
QByteArray chart_dump(const workbench::Controller& controller) {
  QByteArray out;
  const chart::LabelPool& pool = controller.pool();
  for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
    const chart::LabelState& s = pool.state(slot);
    out += QByteArray::number(slot) + (pool.taken(slot) ? " taken" : " free") +
           (s.visible ? " shown " : " hidden ") + QByteArray::number(s.left) + "," +
           QByteArray::number(s.top) + " " + QByteArray::number(s.width) + "x" +
           QByteArray::number(s.height) + " #" + QByteArray::number(s.fill, 16) +
           (s.bold ? " bold" : "") + (s.hint_on ? " hint" : "") + " kind " +
           QByteArray::number(static_cast<int>(s.kind)) + " [" + QByteArray(s.caption.c_str()) +
           "] [" + QByteArray(s.hint.c_str()) + "]\r\n";
  }
  const workbench::QualityLabel& quality = controller.quality_label();
  out += QByteArray("quality ") + (quality.visible ? "shown" : "hidden") + " [" +
         QByteArray(quality.caption.c_str()) + "] [" + QByteArray(quality.hint.c_str()) + "]\r\n";
  return out;
}

}  // namespace

class RequestTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ui::MainWindow> form_;
  QStringList boxes_;
  // A request held in its thread: the hook gives `reached_` and waits for
  // `go_`, unless the test has let go of every hold.
  QSemaphore reached_;
  QSemaphore go_;
  std::atomic<bool> let_go_{false};

  fs::path dir() const { return fs::path(dir_->path().toStdString()); }
  QByteArray read(const std::string& name) const {
    return read_bytes(dir_->filePath(QString::fromStdString(name)));
  }
  // Puts the shop files of `from` in the working folder and presses "Reset".
  void use_shop(const QString& from) {
    for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"}) {
      fs::copy_file(fs::path(from.toStdString()) / name, dir() / name,
                    fs::copy_options::overwrite_existing);
    }
    QTest::mouseClick(form_->btnReset, Qt::LeftButton);
  }
  void select_method(int item) {
    auto* radio = form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda%1").arg(item));
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  }
  // Seeds the random source, sets the controls and clicks "Rozvrhnout"; returns
  // once the request is over.
  void request(const QString& shop, int method, int runs, bool history) {
    begin_request(shop, method, runs, history);
    // "Reset" answers again once the request is over.
    QTRY_VERIFY_WITH_TIMEOUT(form_->btnReset->isEnabled(), 900000);
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
  }
  void begin_request(const QString& shop, int method, int runs, bool history) {
    use_shop(shop);
    form_->controller().seed_random(20261217);
    select_method(method);
    form_->SpinKolikrat->setValue(runs);
    form_->ckbHistory->setChecked(history);
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
  }
  // Holds the request's thread after each run in `at`.
  void hold_at(std::initializer_list<int> at) {
    form_->request().set_run_hook([this, at = std::vector<int>(at)](int runs) {
      if (std::find(at.begin(), at.end(), runs) == at.end() || let_go_) return;
      reached_.release();
      go_.acquire();
    });
  }
  // The request's files and chart against a case folder of filesAsRecorded.
  void compare_with(const QString& golden) {
    const QDir expected(golden);
    const QByteArray trial = read(logs::trial_log_name(1));
    if (expected.exists(QStringLiteral("trial.sha256"))) {
      QCOMPARE(QCryptographicHash::hash(trial, QCryptographicHash::Sha256).toHex() + "\n",
               read_bytes(expected.filePath(QStringLiteral("trial.sha256"))));
    } else {
      QCOMPARE(trial, read_bytes(expected.filePath(QStringLiteral("trial.txt"))));
    }
    QCOMPARE(read("Operace.opt"), read_bytes(expected.filePath(QStringLiteral("Operace.opt"))));
    QCOMPARE(read("rozvrh.prn"), read_bytes(expected.filePath(QStringLiteral("rozvrh.prn"))));
    QCOMPARE(chart_dump(form_->controller()),
             read_bytes(expected.filePath(QStringLiteral("chart.txt"))));
  }
  // The controls that change the request or the files.
  QList<QWidget*> locked() const {
    return {form_->RdgMetoda, form_->rdgKrit,    form_->SpinKolikrat, form_->cmbParam,
            form_->ckbDebug,  form_->ckbHistory, form_->btnReset,     form_->btnObnov,
            form_->btnDilna,  form_->btnRozvrh};
  }

 private Q_SLOTS:
  void init() {
    let_go_ = false;
    reached_.acquire(reached_.available());
    go_.acquire(go_.available());
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    boxes_.clear();
    form_ = window_test::window_on_copy(*dir_, SAMPLE_SHOP,
                                        [this](const QString& text) { boxes_ << text; });
    QTRY_VERIFY(form_->initialised());
  }
  void cleanup() {
    // A test that failed while holding a request lets it end.
    let_go_ = true;
    go_.release(1000);
    form_.reset();
    dir_.reset();
  }

  // Each case's folder holds the files the request must leave: the trial log
  // (or, for a long one, its SHA-256 in trial.sha256), Operace.opt,
  // rozvrh.prn and chart.txt (the label states, as chart_dump writes them).
  // The 50000-run request on la01 (la01_random_50000) is made and compared by
  // windowRunsWhileTheRequestDoes, which holds it on the way.
  void filesAsRecorded_data() {
    QTest::addColumn<QString>("shop");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("history");
    QTest::addColumn<QString>("golden");
    const QString la01 = QStringLiteral(LA01_SHOP);
    const QString sample = QStringLiteral(SAMPLE_SHOP);
    const QString golden = QStringLiteral(GOLDEN_DIR "/");
    QTest::newRow("la01 random 100")
        << la01 << 3 << 100 << false << golden + QStringLiteral("la01_random_100");
    QTest::newRow("la01 random 2 history")
        << la01 << 3 << 2 << true << golden + QStringLiteral("la01_random_2_history");
    QTest::newRow("shop shortest history")
        << sample << 1 << 1 << true << golden + QStringLiteral("shop_shortest_history");
  }
  void filesAsRecorded() {
    QFETCH(QString, shop);
    QFETCH(int, method);
    QFETCH(int, runs);
    QFETCH(bool, history);
    QFETCH(QString, golden);
    request(shop, method, runs, history);
    compare_with(golden);
  }

  // While 50000 runs go on in their thread, the window's event loop runs: the
  // bar follows the runs, the window paints, an open "Dílna" does not save,
  // and a click on a disabled control is swallowed, not run afterwards.
  void windowRunsWhileTheRequestDoes() {
    form_->btnDilna->click();
    ui::ShopEditorWindow* editor = form_->shop_editor();
    QVERIFY(editor);
    QProgressBar* bar = form_->request().barPozadavek;
    QVERIFY(!bar->isVisible());
    int paints = 0;
    struct PaintCounter : QObject {
      int* count;
      explicit PaintCounter(int* c) : count(c) {}
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++*count;
        return false;
      }
    } counter(&paints);
    bar->installEventFilter(&counter);

    hold_at({10000, 30000});
    begin_request(QStringLiteral(LA01_SHOP), 3, 50000, false);
    QVERIFY(form_->request().running());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), 50000);
    for (QWidget* control : locked())
      QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QVERIFY(form_->request().btnZrusit->isEnabled());
    QVERIFY(form_->request().btnZrusit->isVisible());

    int seen = 0;
    for (const int at : {10000, 30000}) {
      QTRY_VERIFY_WITH_TIMEOUT(reached_.available() > 0, 600000);
      reached_.acquire();
      // The request waits in its thread; the window still follows it.
      QTRY_COMPARE(bar->value(), at);
      QVERIFY(at > seen);
      seen = at;
      QCOMPARE(bar->text(), QStringLiteral("%1 z 50000 běhů").arg(at));
      const int before = paints;
      bar->update();
      QTRY_VERIFY(paints > before);
      QVERIFY(form_->request().running());
      for (QWidget* control : locked()) QVERIFY(!control->isEnabled());
      QTest::mouseClick(form_->btnReset, Qt::LeftButton);
      QTest::mouseClick(form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda0")),
                        Qt::LeftButton);
      QVERIFY(!editor->save());
      QVERIFY(editor->message().startsWith(QStringLiteral("Probíhá rozvrhování")));
      go_.release();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!form_->request().running(), 900000);
    QCOMPARE(bar->value(), 50000);
    QCOMPARE(bar->text(), QStringLiteral("Hotovo, běhů: 50000."));
    QVERIFY(!form_->request().btnZrusit->isVisible());
    // The clicks during the run changed nothing: the method is still
    // "Náhodně", and the chart shows the request's last run.
    QVERIFY(form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda3"))->isChecked());
    for (QWidget* control : locked()) {
      QCOMPARE(control->isEnabled(), control != form_->btnRozvrh);
    }
    QVERIFY(form_->lblKvalita->isVisible());
    QCOMPARE(form_->lblKvalita->text(), QStringLiteral("Kvalita rozvrhu: 0756/0039"));
    QCOMPARE(form_->partsPanel->findChild<QLabel*>(QStringLiteral("lblPlan"))->text(),
             QStringLiteral("Poslední běh požadavku (pokus 50000)"));
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    compare_with(QStringLiteral(GOLDEN_DIR "/la01_random_50000"));
    // "Reset" answers again and takes the bar away.
    QTest::mouseClick(form_->btnReset, Qt::LeftButton);
    QVERIFY(!bar->isVisible());
    QVERIFY(form_->btnRozvrh->isEnabled());
  }

  // "Zrušit" after run 100: the request ends as a request of 100 runs does,
  // and the bar says how many were made.
  void cancelKeepsTheRunsMade() {
    hold_at({100});
    begin_request(QStringLiteral(LA01_SHOP), 3, 50000, false);
    QTRY_VERIFY_WITH_TIMEOUT(reached_.available() > 0, 600000);
    reached_.acquire();
    QTest::mouseClick(form_->request().btnZrusit, Qt::LeftButton);
    go_.release();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->request().running(), 600000);
    QCOMPARE(form_->request().barPozadavek->text(), QStringLiteral("Zrušeno po 100 z 50000 běhů."));
    QVERIFY(form_->btnReset->isEnabled());
    QVERIFY(!form_->btnRozvrh->isEnabled());
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    compare_with(QStringLiteral(GOLDEN_DIR "/la01_random_100"));
  }

  // With "Sledovat" the request runs in the window's thread, box by box.
  void watchedRequestRunsBoxByBox() {
    form_->ckbDebug->setChecked(true);
    int running = 0;
    form_->set_message_box([&](const QString& text) {
      boxes_ << text;
      if (form_->request().running()) ++running;
    });
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
    QVERIFY(!boxes_.isEmpty());
    QCOMPARE(running, 0);
    QVERIFY(!form_->request().barPozadavek->isVisible());
    QVERIFY(form_->lblKvalita->isVisible());
  }
};

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LC_ALL", "C");
  QApplication app(argc, argv);
  RequestTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "request_test.moc"

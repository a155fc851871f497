// "Rozvrhnout" in the real window under the offscreen platform, against
// files kept from seeded requests: the trial log, Operace.opt, rozvrh.prn and
// the chart's label states must come out byte for byte as recorded.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "logs/logs.h"
#include "ui/main_window/main_window.h"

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
    use_shop(shop);
    form_->controller().seed_random(20261217);
    select_method(method);
    form_->SpinKolikrat->setValue(runs);
    form_->ckbHistory->setChecked(history);
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
    // "Reset" answers again once the request is over.
    QTRY_VERIFY_WITH_TIMEOUT(form_->btnReset->isEnabled(), 900000);
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
  }

 private Q_SLOTS:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fs::copy(SAMPLE_SHOP, dir(), fs::copy_options::recursive);
    fs::create_directories(dir() / "vysl");
    form_ = std::make_unique<ui::MainWindow>(dir());
    boxes_.clear();
    form_->set_message_box([this](const QString& text) { boxes_ << text; });
    form_->show();
    QTRY_VERIFY(form_->initialised());
  }
  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  // Each case's folder holds the files the request must leave: the trial log
  // (or, for a long one, its SHA-256 in trial.sha256), Operace.opt,
  // rozvrh.prn and chart.txt (the label states, as chart_dump writes them).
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
    QTest::newRow("la01 random 50000")
        << la01 << 3 << 50000 << false << golden + QStringLiteral("la01_random_50000");
  }
  void filesAsRecorded() {
    QFETCH(QString, shop);
    QFETCH(int, method);
    QFETCH(int, runs);
    QFETCH(bool, history);
    QFETCH(QString, golden);
    request(shop, method, runs, history);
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
};

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LC_ALL", "C");
  QApplication app(argc, argv);
  RequestTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "request_test.moc"

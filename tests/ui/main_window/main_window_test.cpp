// The real window under the offscreen platform: its controls, start-up, the
// widget sync of the chart, boxes and errors. Boxes are recorded, not shown.
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "chart/geometry.h"
#include "shop/digits.h"
#include "ui/codec.h"
#include "ui/comparison/comparison_window.h"
#include "ui/save_dialog.h"
#include "window_on_copy.h"

namespace fs = std::filesystem;

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ui::MainWindow> form_;
  QStringList boxes_;
  std::function<void(const QString&)> on_box_;

  fs::path dir() const { return fs::path(dir_->path().toStdString()); }
  QByteArray read(const char* name) const {
    QFile file(dir_->filePath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
  }
  QLabel* pool_label(int slot) const {
    return form_->findChild<QLabel*>(QStringLiteral("Label%1").arg(slot, 3, 10, QLatin1Char('0')));
  }
  // Puts the shop files of `from` in the working folder and presses "Reset".
  void use_shop(const char* from) {
    for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"}) {
      fs::copy_file(fs::path(from) / name, dir() / name, fs::copy_options::overwrite_existing);
    }
    QTest::mouseClick(form_->btnReset, Qt::LeftButton);
  }
  // la01 after a "Termín" request: a chart far wider than the window.
  void schedule_la01() {
    use_shop(LA01_SHOP);
    click_schedule();
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
  }
  // The pool slot of the scheduled bar that ends last.
  int last_bar() const {
    const chart::LabelPool& pool = form_->controller().pool();
    int last = 0;
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      const chart::LabelState& s = pool.state(slot);
      if (s.visible && s.kind == chart::ElementKind::kScheduledOperation &&
          (last == 0 || s.left + s.width > pool.state(last).left + pool.state(last).width)) {
        last = slot;
      }
    }
    return last;
  }
  int latest_end() const {
    const shop::ShopData& data = form_->controller().shop();
    int end = 0;
    for (int j = 1; j <= data.operations.count; ++j) {
      end = std::max(end, shop::digits_to_int(data.operations[j].end(), 3));
    }
    return end;
  }
  void select_method(int item) {
    auto* radio = form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda%1").arg(item));
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  }

  // Clicks "Rozvrhnout" and returns once the request is over (a "Vše"
  // request with "Sledovat" off runs off the window's thread).
  void click_schedule() {
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
    QTRY_VERIFY(!form_->request().running());
  }

 private Q_SLOTS:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    boxes_.clear();
    on_box_ = nullptr;
    form_ = window_test::window_on_copy(*dir_, SAMPLE_SHOP, [this](const QString& text) {
      if (on_box_) on_box_(text);
      boxes_ << text;
    });
    QTRY_VERIFY(form_->initialised());
  }
  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  void windowAndStartUp() {
    QCOMPARE(form_->metaObject()->className(), "ui::MainWindow");
    QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Rozvrh"));
    QCOMPARE(form_->size(), QSize(1036, 780));
    QCOMPARE(form_->pos(), QPoint(-3, 0));
    QCOMPARE(form_->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(read("rozvrh.prn"), QByteArray("Rozvrh\r\n======\r\n"));
    QVERIFY(boxes_.isEmpty());
    QVERIFY(!form_->lblKvalita->isVisible());
    QVERIFY(pool_label(97)->isVisible());
    QVERIFY(!pool_label(98)->isVisible());
    QCOMPARE(pool_label(1)->toolTip(), QStringLiteral("Termín 062"));
    QCOMPARE(pool_label(2)->toolTip(), QStringLiteral("Interval rozvržení D01"));
    QCOMPARE(pool_label(62)->text(), QStringLiteral("FRE-01   "));
    QVERIFY(pool_label(62)->font().bold());

    // Later activations leave the initialisation alone.
    QFile::remove(dir_->filePath(QStringLiteral("rozvrh.prn")));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form_.get(), &activate);
    form_->hide();
    form_->show();
    // Whatever the new show posts (activation, a queued start-up) runs here.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(read("rozvrh.prn"), QByteArray("<missing>"));
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    auto row = [](const char* name, QRect rect, const QString& caption, bool enabled) {
      QTest::newRow(name) << QString(QLatin1String(name)) << rect << caption << enabled;
    };
    row("btnKonec", {648, 655, 81, 33}, QStringLiteral("Konec"), true);
    row("cmbParam", {345, 657, 76, 21}, QStringLiteral("Vše"), true);
    row("btnRozvrh", {552, 655, 80, 33}, QStringLiteral("Rozvrhnout"), true);
    row("btnReset", {12, 654, 94, 35}, QStringLiteral("Reset"), true);
    row("SpinKolikrat", {215, 699, 59, 22}, QStringLiteral("1"), false);
    row("btnObnov", {464, 655, 80, 33}, QStringLiteral("Obnovit optimální"), true);
    row("ckbDebug", {345, 684, 72, 20}, QStringLiteral("Sledovat"), true);
    row("ckbHistory", {345, 710, 72, 20}, QStringLiteral("Historie"), true);
    row("RdgMetoda", {112, 656, 97, 65}, QStringLiteral("Metoda"), true);
    row("rdgKrit", {215, 659, 97, 41}, QStringLiteral("Kritérium"), true);
    row("btnUlozGraf", {464, 700, 80, 25}, QStringLiteral("Uložit graf"), true);
    row("chartArea", {0, 0, 1036, 620}, QString(), true);
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isEnabled(), enabled);
    QVERIFY(widget->isVisible());
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) text = combo->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) text = spin->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
    QCOMPARE(text, caption);
  }

  void itemsAndTabOrder() {
    QCOMPARE(form_->cmbParam->count(), 11);
    QVERIFY(form_->cmbParam->isEditable());
    QCOMPARE(form_->cmbParam->itemText(1), QStringLiteral("D01"));
    QCOMPARE(form_->cmbParam->itemText(10), QStringLiteral("D10"));
    QCOMPARE(form_->SpinKolikrat->minimum(), 1);
    QCOMPARE(form_->SpinKolikrat->maximum(), 50000);
    QCOMPARE(form_->SpinKolikrat->singleStep(), 10);
    QVERIFY(!form_->ckbDebug->isChecked());
    QVERIFY(!form_->ckbHistory->isChecked());

    const QStringList expected = {
        QStringLiteral("btnKonec"),   QStringLiteral("cmbParam"),     QStringLiteral("btnRozvrh"),
        QStringLiteral("btnReset"),   QStringLiteral("SpinKolikrat"), QStringLiteral("btnObnov"),
        QStringLiteral("ckbDebug"),   QStringLiteral("ckbHistory"),   QStringLiteral("RdgMetoda0"),
        QStringLiteral("RdgMetoda1"), QStringLiteral("RdgMetoda2"),   QStringLiteral("RdgMetoda3"),
        QStringLiteral("rdgKrit0"),   QStringLiteral("rdgKrit1")};
    QStringList chain;
    QWidget* widget = form_->btnKonec;
    for (int i = 0; i < 1000 && chain.size() < expected.size(); ++i) {
      if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName())) {
        chain << widget->objectName();
      }
      widget = widget->nextInFocusChain();
    }
    QCOMPARE(chain, expected);
  }

  void radioItemsStackInsideTheirGroupsAndAnswerClicks() {
    const QStringList methods = {QStringLiteral("Termín"), QStringLiteral("Nejkratší"),
                                 QStringLiteral("Nejdelší"), QStringLiteral("Náhodně")};
    int lastTop = -1;
    for (int i = 0; i < 4; ++i) {
      auto* radio = form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda%1").arg(i));
      QVERIFY(radio && radio->isVisible());
      QCOMPARE(radio->text(), methods[i]);
      QVERIFY(QRect(QPoint(0, 0), form_->RdgMetoda->size()).contains(radio->geometry()));
      QVERIFY(radio->y() > lastTop);
      lastTop = radio->y();
      QCOMPARE(radio->isChecked(), i == 0);
    }
    QCOMPARE(form_->method(), 0);
    QCOMPARE(form_->criterion(), 0);

    // "Náhodně" enables the spin edit, "Nejkratší" disables it again; its
    // value stays.
    select_method(3);
    QCOMPARE(form_->method(), 3);
    QVERIFY(form_->SpinKolikrat->isEnabled());
    form_->SpinKolikrat->setValue(31);
    select_method(1);
    QCOMPARE(form_->method(), 1);
    QVERIFY(!form_->SpinKolikrat->isEnabled());
    QCOMPARE(form_->SpinKolikrat->value(), 31);

    auto* quadratic = form_->findChild<QRadioButton*>(QStringLiteral("rdgKrit1"));
    QVERIFY(QRect(QPoint(0, 0), form_->rdgKrit->size()).contains(quadratic->geometry()));
    QTest::mouseClick(quadratic, Qt::LeftButton, {}, QPoint(6, quadratic->height() / 2));
    QCOMPARE(form_->criterion(), 1);
  }

  void fixedAndTemplateLabels() {
    for (int t = 0; t <= 136; t += 8) {
      auto* tick =
          form_->findChild<QLabel*>(QStringLiteral("lblCi%1").arg(t, 3, 10, QLatin1Char('0')));
      QVERIFY(tick && tick->isVisible());
      QCOMPARE(tick->text(), QString::number(t));
      QCOMPARE(tick->pos(), QPoint(100 + 8 * t, 16));
      QCOMPARE(tick->height(), 13);
      QCOMPARE(tick->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    // The sample shop fits the first view: no further captions, no scroll bar.
    QVERIFY(!form_->findChild<QLabel*>(QStringLiteral("lblCi144"))->isVisible());
    QVERIFY(!form_->chart_area().horizontalScrollBar()->isVisible());
    auto fill = [this](const char* name) {
      auto* label = form_->findChild<QLabel*>(QLatin1String(name));
      return label && !label->isVisible() ? label->palette().color(QPalette::Window) : QColor();
    };
    QCOMPARE(fill("lblStroj"), QColor(0xFF, 0x80, 0x00));
    QVERIFY(form_->findChild<QLabel*>(QStringLiteral("lblStroj"))->font().bold());
    QCOMPARE(fill("lblKapac"), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(fill("lblD01"), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(fill("lblD10"), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(form_->findChild<QLabel*>(QStringLiteral("lblD10"))->text(), QStringLiteral("D10"));
    QCOMPARE(form_->lblKvalita->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0xFF));
    QCOMPARE(form_->lblKvalita->font().pixelSize(), 20);
  }

  // The shop check's line: after start-up and every "Reset", in the strip
  // under the controls, covering nothing; it lists its findings in its hint
  // and on a click, and never opens a box.
  void shopCheckLineCountsFindingsAndOpensNoBox() {
    QLabel* line = form_->lblDilna;
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), QStringLiteral("Dílna: bez nálezů"));
    QCOMPARE(line->pos(), QPoint(10, 750));
    QVERIFY(line->geometry().right() < 740);
    for (QWidget* other : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (other != line && other->isVisible()) {
        QVERIFY2(!other->geometry().intersects(line->geometry()), qPrintable(other->objectName()));
      }
    }

    // Dily.txt without its final CR LF: D10 and its operations are not read.
    QByteArray parts = read("Dily.txt");
    parts.chop(2);
    QFile file(dir_->filePath(QStringLiteral("Dily.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(parts);
    file.close();
    const QStringList before = QDir(dir_->path()).entryList(QDir::AllEntries, QDir::Name);
    const QByteArray history = read("rozvrh.prn");
    QTest::mouseClick(form_->btnReset, Qt::LeftButton);
    QCOMPARE(line->text(), QStringLiteral("Dílna: 2 nálezy"));
    QVERIFY(line->geometry().right() < 740);
    QVERIFY(line->toolTip().contains(QStringLiteral("Dily.txt:11: poslední řádek „D10 077 1“")));
    QVERIFY(line->toolTip().contains(QStringLiteral("Operace.txt:39: operace záznamů 39")));
    QTest::mouseClick(line, Qt::LeftButton);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(QStringLiteral("Dily.txt:11")));
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries, QDir::Name), before);
    QCOMPARE(read("rozvrh.prn"), history);

    // A file that cannot be read: the load's own box, and the line says so.
    QFile::remove(dir_->filePath(QStringLiteral("Kapacity.txt")));
    QTest::mouseClick(form_->btnReset, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(line->text(), QStringLiteral("Dílna: nelze přečíst"));
    QVERIFY(line->toolTip().contains(QStringLiteral("Kapacity.txt")));
  }

  // The widgets are brought up to date once per request, however many runs it
  // makes, and then show exactly the chart's states.
  void requestSyncsWidgetsOnceWhateverTheRuns() {
    select_method(3);
    for (int runs : {3, 30}) {
      form_->SpinKolikrat->setValue(runs);
      const int syncs = form_->chart_view().sync_count();
      const int64_t updates = form_->chart_view().label_updates();
      click_schedule();
      QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
      QCOMPARE(form_->chart_view().sync_count(), syncs + 1);
      QVERIFY(form_->chart_view().label_updates() - updates <= 200);
      QVERIFY(!form_->btnRozvrh->isEnabled());
      QTest::mouseClick(form_->btnReset, Qt::LeftButton);
      QVERIFY(form_->btnRozvrh->isEnabled());
    }
    click_schedule();
    QVERIFY(form_->lblKvalita->isVisible());
    QVERIFY(form_->lblKvalita->text().startsWith(QStringLiteral("Kvalita rozvrhu: ")));
    QVERIFY(form_->lblKvalita->toolTip().startsWith(QStringLiteral("Nejlepší pokus: ")));
    QCOMPARE(form_->lblKvalita->height(), 20);
    QVERIFY(form_->lblKvalita->width() >= form_->lblKvalita->sizeHint().width());

    const chart::LabelPool& pool = form_->controller().pool();
    int bars = 0;
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      const chart::LabelState& state = pool.state(slot);
      QLabel* label = pool_label(slot);
      QCOMPARE(label->isVisibleTo(form_.get()), state.visible);
      if (!state.visible) continue;
      QCOMPARE(label->geometry(),
               QRect(state.left, state.top, std::max(state.width, 0), state.height));
      QCOMPARE(label->palette().color(QPalette::Window).rgb() & 0xFFFFFF, state.fill);
      if (state.kind == chart::ElementKind::kScheduledOperation && state.width > 0 &&
          form_->rect().contains(label->geometry().center())) {
        // The bar lies inside its machine's capacity bar and must be on top.
        QCOMPARE(form_->childAt(label->geometry().center()), label);
        ++bars;
      }
    }
    QVERIFY(bars > 30);
  }

  void boxesOpenOnUpToDateWidgets() {
    click_schedule();  // saves Operace.opt
    QVERIFY(boxes_.isEmpty());
    form_->ckbDebug->setChecked(true);
    int seen = 0;
    on_box_ = [&](const QString& text) {
      ++seen;
      // Box n follows the drawing of operation n into slot 97 + n.
      QCOMPARE(text.left(20),
               QStringLiteral("Zobrazena operace %1").arg(seen, 2, 10, QLatin1Char('0')));
      QVERIFY(pool_label(97 + seen)->isVisibleTo(form_.get()));
      QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    };
    QTest::mouseClick(form_->btnObnov, Qt::LeftButton);
    QCOMPARE(seen, 41);
    QVERIFY(!form_->lblKvalita->isVisible());
    QVERIFY(!form_->btnRozvrh->isEnabled());  // restore leaves the button alone
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void partRequestsAndTheirBox() {
    form_->cmbParam->setCurrentIndex(4);
    click_schedule();
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(form_->controller().shop().parts[4].nextOp()[0], '0');
    form_->schedule();  // the button is disabled; call the handler itself
    QCOMPARE(boxes_, QStringList{QStringLiteral("Díl je již rozvržen")});

    // Typed text that names no item schedules nothing.
    form_->cmbParam->setEditText(QStringLiteral("D11"));
    QCOMPARE(form_->selected_param(), -1);
    form_->cmbParam->setEditText(QStringLiteral("d05"));
    QCOMPARE(form_->selected_param(), 5);
  }

  void errorsShowFileAndReasonAndLeaveTheButtonDisabled() {
    QFile::remove(dir_->filePath(QStringLiteral("rozvrh.prn")));
    click_schedule();
    QCOMPARE(boxes_, QStringList{QStringLiteral("rozvrh.prn: Soubor nebo složka neexistuje")});
    QVERIFY(!form_->btnRozvrh->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseClick(form_->btnReset, Qt::LeftButton);
    QVERIFY(form_->btnRozvrh->isEnabled());
  }

  void chartViewStacksScheduledBarsOnTopAndCopiesOnlyChanges() {
    QWidget parent;
    parent.resize(400, 300);
    ui::ChartView view(&parent);
    chart::LabelPool pool;
    using chart::ElementKind;
    // A scheduled bar in a lower slot than the capacity bar around it.
    pool.label(pool.take_label()) = {.left = 100,
                                     .top = 43,
                                     .width = 40,
                                     .height = 12,
                                     .fill = 0xFF0000,
                                     .visible = true,
                                     .hint_on = true,
                                     .caption = "",
                                     .hint = "D01.1/FRE/000-005/05",
                                     .kind = ElementKind::kScheduledOperation};
    pool.label(pool.take_label()) = {.left = 100,
                                     .top = 40,
                                     .width = 200,
                                     .height = 20,
                                     .fill = 0xC0C0C0,
                                     .visible = true,
                                     .caption = "",
                                     .hint = "",
                                     .kind = ElementKind::kCapacity};
    parent.show();
    QCOMPARE(view.sync(pool), 2);
    QCOMPARE(parent.childAt(120, 49), view.label(1));
    QCOMPARE(view.label(1)->toolTip(), QStringLiteral("D01.1/FRE/000-005/05"));
    QCOMPARE(view.sync(pool), 0);
    pool.label(2);  // written, but the same
    QCOMPARE(view.sync(pool), 0);
    pool.label(2).width = -8;  // an end before its start
    QCOMPARE(view.sync(pool), 1);
    QCOMPARE(view.label(2)->width(), 0);
    QVERIFY(view.label(2)->isVisible());
  }

  // At scroll 0 every label sits where the chart puts it in the window, names
  // included, and the scroll bar lies between the lowest row and the panel.
  void labelsKeepTheirPlaceAtScrollZero_data() {
    QTest::addColumn<bool>("la01");
    QTest::newRow("sample shop") << false;
    QTest::newRow("la01") << true;
  }
  void labelsKeepTheirPlaceAtScrollZero() {
    QFETCH(bool, la01);
    if (la01)
      schedule_la01();
    else
      click_schedule();
    QCoreApplication::processEvents();
    ui::ChartArea& area = form_->chart_area();
    QCOMPARE(area.scroll_x(), 0);
    QCOMPARE(area.horizontalScrollBar()->isVisible(), la01);
    if (la01) {
      const QScrollBar* scroll = area.horizontalScrollBar();
      const QRect bar(scroll->mapTo(form_.get(), QPoint(0, 0)), scroll->size());
      QVERIFY(bar.top() >= 520);
      QVERIFY(bar.bottom() < 654);
    }
    const chart::LabelPool& pool = form_->controller().pool();
    int names = 0;
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      const chart::LabelState& state = pool.state(slot);
      QLabel* label = pool_label(slot);
      QCOMPARE(label->isVisibleTo(form_.get()), state.visible);
      if (!state.visible) continue;
      QCOMPARE(QRect(label->mapTo(form_.get(), QPoint(0, 0)), label->size()),
               QRect(state.left, state.top, std::max(state.width, 0), state.height));
      const bool name = chart::is_row_name(state.kind);
      QCOMPARE(label->parentWidget(), name ? area.names_column() : area.time_area());
      names += name;
    }
    QCOMPARE(names, la01 ? 15 : 19);
  }

  // The scrollable width follows the furthest label: a longer capacity
  // stretches it, the sample shop's own files take it back.
  void scrollWidthFollowsTheChart() {
    ui::ChartArea& area = form_->chart_area();
    struct Step {
      const char* capacity;  // first line of Kapacity.txt after the header, or the sample's
      int width;
      int axis_end;
    };
    const fs::path sample = fs::path(SAMPLE_SHOP) / "Kapacity.txt";
    const Step steps[] = {
        {"FRE-01    000 400", 3324, 400},  // 100 + 8*400, caption 400 and its room
        {"FRE-01    000 999", 8092, 992},
        {nullptr, 1036, 136},
    };
    for (const Step& step : steps) {
      if (step.capacity) {
        QFile file(dir_->filePath(QStringLiteral("Kapacity.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("/Stroj    Od  Do \r\n") + step.capacity + "\r\n");
      } else {
        fs::copy_file(sample, dir() / "Kapacity.txt", fs::copy_options::overwrite_existing);
      }
      QTest::mouseClick(form_->btnReset, Qt::LeftButton);
      QCoreApplication::processEvents();
      QCOMPARE(area.time_area()->width(), step.width);
      QCOMPARE(area.horizontalScrollBar()->maximum(), step.width - 1036);
      QCOMPARE(area.horizontalScrollBar()->isVisible(), step.width > 1036);
      QVERIFY(area.scroll_x() <= step.width - 1036);  // shrinking pulls the view back
      area.scroll_to(100000);
      QCOMPARE(area.scroll_x(), step.width - 1036);
      for (int t = 0; t <= chart::kAxisLastTime; t += chart::kAxisStep) {
        auto* tick =
            form_->findChild<QLabel*>(QStringLiteral("lblCi%1").arg(t, 3, 10, QLatin1Char('0')));
        QCOMPARE(tick->isVisibleTo(area.time_area()), t <= step.axis_end);
      }
    }
  }

  // Scrolled, the names stay where they were, bars move by the scroll and
  // still carry their hints, and a box in "Sledovat" mode opens over a chart
  // that is up to date where the user left it.
  void namesStayPutWhileTheTimeAreaScrolls() {
    schedule_la01();
    ui::ChartArea& area = form_->chart_area();
    const int last = last_bar();
    const chart::LabelState bar = form_->controller().pool().state(last);
    const int scroll = bar.left - 500;
    area.scroll_to(scroll);
    QCoreApplication::processEvents();
    QCOMPARE(area.scroll_x(), scroll);
    const chart::LabelPool& pool = form_->controller().pool();
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      const chart::LabelState& state = pool.state(slot);
      if (!state.visible) continue;
      const int shift = chart::is_row_name(state.kind) ? 0 : scroll;
      QCOMPARE(pool_label(slot)->mapTo(form_.get(), QPoint(0, 0)),
               QPoint(state.left - shift, state.top));
    }
    const QPoint centre(500 + bar.width / 2, bar.top + bar.height / 2);
    QCOMPARE(form_->childAt(centre), pool_label(last));
    QCOMPARE(form_->childAt(QPoint(20, 45)), pool_label(71));  // M00, not a bar under it
    QHelpEvent help(QEvent::ToolTip, pool_label(last)->mapFrom(form_.get(), centre),
                    form_->mapToGlobal(centre));
    QApplication::sendEvent(pool_label(last), &help);
    QTRY_COMPARE(QToolTip::text(), ui::from_cp1250(bar.hint));
    QToolTip::hideText();

    form_->ckbDebug->setChecked(true);
    int seen = 0;
    on_box_ = [&](const QString&) {
      ++seen;
      QCOMPARE(area.scroll_x(), scroll);
      QCOMPARE(area.time_area()->width(), 8092);
      // Box n follows the drawing of operation n into slot 80 + n.
      const chart::LabelState& drawn = form_->controller().pool().state(80 + seen);
      QCOMPARE(pool_label(80 + seen)->geometry(),
               QRect(drawn.left, drawn.top, drawn.width, drawn.height));
    };
    QTest::mouseClick(form_->btnObnov, Qt::LeftButton);
    QCOMPARE(seen, 50);
  }

  void wheelScrollsSideways_data() {
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("moved");
    const int notch = 3 * 64;  // three lines of one axis step each
    QTest::newRow("horizontal wheel right") << QPoint(-120, 0) << 0 << notch;
    QTest::newRow("horizontal wheel left") << QPoint(120, 0) << 0 << -notch;
    QTest::newRow("shift + wheel down") << QPoint(0, -120) << int(Qt::ShiftModifier) << notch;
    QTest::newRow("plain wheel") << QPoint(0, -120) << 0 << 0;
  }
  void wheelScrollsSideways() {
    QFETCH(QPoint, delta);
    QFETCH(int, modifiers);
    QFETCH(int, moved);
    use_shop(LA01_SHOP);
    ui::ChartArea& area = form_->chart_area();
    area.scroll_to(1000);
    const QPoint at(500, 400);
    QWheelEvent wheel(at, area.viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton,
                      Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    QCOMPARE(area.scroll_x(), 1000 + moved);
  }

  // The image holds the whole chart whatever the scroll position: every bar
  // to the latest end, the names column and the axis.
  void savedImageCoversTheWholeChart() {
    schedule_la01();
    QString proposed;
    form_->set_save_dialog([&](const QString& file) {
      proposed = file;
      return file;
    });
    form_->chart_area().scroll_to(3000);
    QTest::mouseClick(form_->btnUlozGraf, Qt::LeftButton);
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    QCOMPARE(proposed, dir_->filePath(QStringLiteral("rozvrh.png")));
    const QImage image(proposed);
    QCOMPARE(image.format() == QImage::Format_Invalid, false);
    QVERIFY(image.width() >= 100 + 8 * latest_end());
    QCOMPARE(image.size(), form_->chart_area().time_area()->size());
    QCOMPARE(QDir(dir_->path())
                 .entryList({QStringLiteral("rozvrh.png*"), QStringLiteral(".*")},
                            QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".vestra-lock"), QStringLiteral("rozvrh.png")}));

    const chart::LabelPool& pool = form_->controller().pool();
    auto pixel = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    // Inside the heavy outline a late part's bar and name get.
    const chart::LabelState& bar = pool.state(last_bar());
    QCOMPARE(pixel(bar.left + bar.width - 4, bar.top + bar.height - 4), bar.fill);
    for (int slot : {71, 75, 1, 19}) {  // M00, M04, D01, D10: right end of the name box
      const chart::LabelState& name = pool.state(slot);
      QVERIFY(chart::is_row_name(name.kind));
      QCOMPARE(pixel(name.left + name.width - 4, name.top + name.height - 4), name.fill);
    }
    // Some red of the axis caption at the latest end.
    const int mark = (latest_end() + 7) / 8 * 8;
    bool red = false;
    for (int x = 100 + 8 * mark; x < 100 + 8 * mark + 16; ++x) {
      for (int y = 16; y < 29; ++y) {
        const QRgb rgb = image.pixel(x, y);
        red = red || (qRed(rgb) > 200 && qGreen(rgb) < 100);
      }
    }
    QVERIFY(red);
  }

  void savingReportsFailuresAndCancel_data() {
    QTest::addColumn<QString>("chosen");  // relative to the working folder; empty: cancel
    QTest::addColumn<QString>("box");     // the box, after the folder
    QTest::newRow("cancel") << QString() << QString();
    QTest::newRow("no such folder")
        << QStringLiteral("chybi/graf.png")
        << QStringLiteral("chybi/graf.png: Soubor nebo složka neexistuje");
    QTest::newRow("a folder in the way")
        << QStringLiteral("vysl") << QStringLiteral("vysl: Na místě souboru je složka");
  }
  void savingReportsFailuresAndCancel() {
    QFETCH(QString, chosen);
    QFETCH(QString, box);
    form_->set_save_dialog(
        [&](const QString&) { return chosen.isEmpty() ? chosen : dir_->filePath(chosen); });
    QTest::mouseClick(form_->btnUlozGraf, Qt::LeftButton);
    QCOMPARE(boxes_, box.isEmpty() ? QStringList() : QStringList{dir_->filePath(box)});
    QStringList left = QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("rozvrh.prn"));
    left.removeAll(QStringLiteral(".vestra-lock"));  // the saves' lock, no data
    for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"}) {
      left.removeAll(QLatin1String(name));
    }
    QCOMPARE(left, QStringList());  // no image and no temporary file left behind
  }

  // Both windows' save dialogs start in the working folder, also in one whose
  // name is not UTF-8 (Qt has no Unicode name that leads to it), and a bare
  // name typed there gets ".png". A long name saves too: the temporary file
  // has a short name of its own.
  void picturesSaveIntoTheWorkingFolder_data() {
    QTest::addColumn<QByteArray>("folder");  // native bytes
    QTest::newRow("ASCII") << QByteArray("prace");
    QTest::newRow("UTF-8") << QByteArray(
        "pr\xC3\xA1"
        "ce");
    QTest::newRow("not UTF-8") << QByteArray("lat\xE9n1");
  }
  void picturesSaveIntoTheWorkingFolder() {
    QFETCH(QByteArray, folder);
    const fs::path work = dir() / folder.toStdString();
    // QTemporaryDir cannot remove a folder whose name Qt cannot spell.
    struct Remove {
      fs::path path;
      ~Remove() { fs::remove_all(path); }
    } remove{work};
    fs::create_directories(work / "vysl");
    for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"}) {
      fs::copy_file(fs::path(SAMPLE_SHOP) / name, work / name);
    }
    ui::MainWindow form(work);
    form.set_message_box([this](const QString& text) { boxes_ << text; });
    form.show();
    QTRY_VERIFY(form.initialised());
    QTest::mouseClick(form.btnPorovnani, Qt::LeftButton);
    ui::ComparisonWindow* comparison = form.comparison_window();
    comparison->set_message_box([this](const QString& text) { boxes_ << text; });

    // The folder a path leads to, as native bytes, if Qt sees a folder there.
    const auto folder_of = [](const QString& file) -> std::string {
      const QString folder = QFileInfo(file).absolutePath();
      char resolved[PATH_MAX];
      if (!QFileInfo(folder).isDir()) return "not a folder to Qt: " + folder.toStdString();
      return ::realpath(QFile::encodeName(folder).constData(), resolved) ? resolved : "unresolved";
    };
    std::vector<std::string> proposedFolders;
    std::vector<std::string> dialogFolders;
    QStringList proposedNames;
    // Records the proposal, opens the real dialog on it to see where it
    // starts, and answers with `typed` in the proposed folder.
    const auto answer = [&](const QString& proposed, const QString& typed) {
      proposedFolders.push_back(folder_of(proposed));
      proposedNames << QFileInfo(proposed).fileName();
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
          dialogFolders.push_back(folder_of(dialog->directory().filePath(QStringLiteral("x"))));
          dialog->reject();
        }
      });
      watch.start(10);
      ui::ask_png_path(&form, QStringLiteral("Uložit graf"), proposed);
      return QFileInfo(proposed).absolutePath() + QLatin1Char('/') + typed;
    };
    const QString longName(250, QLatin1Char('g'));  // 254 with ".png", the most a name may have
    form.set_save_dialog([&](const QString& proposed) { return answer(proposed, longName); });
    comparison->set_save_path(
        [&](const QString& proposed) { return answer(proposed, QStringLiteral("prubeh")); });
    QTest::mouseClick(form.btnUlozGraf, Qt::LeftButton);
    QTest::mouseClick(comparison->btnUlozitPrubeh, Qt::LeftButton);

    QCOMPARE(boxes_, QStringList());
    const std::string expected = fs::canonical(work).string();
    QCOMPARE(proposedFolders, std::vector<std::string>(2, expected));
    QCOMPARE(dialogFolders, std::vector<std::string>(2, expected));
    QCOMPARE(proposedNames,
             (QStringList{QStringLiteral("rozvrh.png"), QStringLiteral("prubeh.png")}));
    for (const std::string& name : {longName.toStdString() + ".png", std::string("prubeh.png")}) {
      QVERIFY2(fs::is_regular_file(work / name) && fs::file_size(work / name) > 0, name.c_str());
    }
    for (const auto& entry : fs::directory_iterator(work)) {
      const std::string leaf = entry.path().filename().string();
      // No temporary left; the lock file of saves stays, it holds no data.
      QVERIFY2(leaf[0] != '.' || leaf == ".vestra-lock", entry.path().c_str());
    }
  }

  // The working folder stands in the strip beside the findings line, its
  // end in view; the window's caption stays "Rozvrh".
  void folderBesideTheFindingsLine() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Rozvrh"));
    QLabel* folder = form_->lblAdresar;
    QVERIFY(folder->isVisible());
    QCOMPARE(folder->y(), form_->lblDilna->y());
    QVERIFY(folder->x() > form_->lblDilna->geometry().right());
    QVERIFY(folder->geometry().right() < form_->width());
    QCOMPARE(folder->toolTip(), QDir::cleanPath(dir_->path()));
    QVERIFY(folder->text().startsWith(QStringLiteral("Adresář: ")));
    QVERIFY(folder->text().endsWith(QDir(dir_->path()).dirName()));
  }

  void konecClosesTheWindow() {
    QTest::mouseClick(form_->btnKonec, Qt::LeftButton);
    QVERIFY(!form_->isVisible());
  }
};

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LC_ALL", "C");  // system error texts in English
  QApplication app(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
